/*
 * Runs the image picker against a pictures folder filled by each test and checks what reaches its
 * delegate. A test writes files with chosen ages, presents the picker, waits for cells where
 * needed, taps one and then waits for the delegate to record the result. Files must be in the
 * album before the picker is presented, and thumbnails and picks arrive later, so the checks wait
 * for them instead of reading at once.
 */
#include "platform/media/ImagePickerController.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/NavigationController.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/platform/media/PicturesFolder.h"
#include "tests/support/BigPictures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPointer>
#include <optional>

using testing_support::waitUntil;

namespace {

// Records what the picker hands back, and dismisses it as a screen would.
class RecordingPickerDelegate : public ImagePickerDelegate {
public:
    // The picture is copied before the dismissal, so the test can still read it once the picker
    // has gone.
    void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController &picker,
                                                            const PickedPicture &picture) override
    {
        picked = picture;
        picker.dismissViewController(false);
    }
    void imagePickerControllerDidCancel(ImagePickerController &picker) override
    {
        ++cancels;
        // This class only counts the cancel; closing the picker is left to the base class.
        ImagePickerDelegate::imagePickerControllerDidCancel(picker);
    }

    // Empty until something is picked, which is how pickedWithin tells that the answer has come.
    std::optional<PickedPicture> picked;
    int cancels = 0;
};

// A picture wider than high: a red left band, a green middle square and a blue right band.
QImage banded(int middle)
{
    QImage image(middle + 40, middle, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 20, middle, Qt::red);
    painter.fillRect(20, 0, middle, middle, Qt::green);
    painter.fillRect(20 + middle, 0, 20, middle, Qt::blue);
    return image;
}

// Gives each test its own folder, delegate and navigation root. Instant animation is a global
// switch, so TearDown turns it off again for the tests that follow.
class Picker : public ::testing::Test {
protected:
    void SetUp() override
    {
        Animation::setInstant(true);
        root = view_testing::showNavigationRoot();
        QDir().mkpath(folder.album());
    }
    void TearDown() override { Animation::setInstant(false); }

    // Writes `bytes` into the album, `ageSeconds` old.
    QString put(const QString &name, const QByteArray &bytes, int ageSeconds)
    {
        QFile file(folder.album() + "/" + name);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        // The bytes must reach the file before its time is set, or the later write would move the
        // modification time to now and spoil the order of the album.
        file.flush();
        file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime);
        return file.fileName();
    }
    static QByteArray png(const QImage &image)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    // Source, editing and delegate are set before the picker is presented, and the layout is
    // forced so that cells can be asked for at once. The pointer is good until the picker is
    // dismissed; a test that looks at it after that needs a QPointer.
    ImagePickerController *present(bool editing)
    {
        auto *picker = new ImagePickerController;
        picker->setSourceType(ImagePickerController::SourceType::SavedPhotosAlbum);
        picker->setAllowsEditing(editing);
        picker->setDelegate(&delegate);
        root->presentViewController(picker, false);
        picker->collectionView()->layoutIfNeeded();
        return picker;
    }
    // False means there was no cell or the tap did not land. True says nothing about a pick: a tap
    // on a broken cell also gives true.
    bool tapItem(ImagePickerController *picker, int item)
    {
        picker->collectionView()->layoutIfNeeded();
        CollectionViewCell *cell = picker->collectionView()->cellForItem(IndexPath{0, item});
        return cell && view_testing::tap(cell);
    }
    // The picture the cell of `item` shows.
    static QImage shown(ImagePickerController *picker, int item)
    {
        picker->collectionView()->layoutIfNeeded();
        return picker->collectionView()->cellForItem(IndexPath{0, item})->findChild<ImageView *>()->image();
    }
    // The result comes some time after the tap, so a test calls this before it reads the recorded
    // picture.
    bool pickedWithin() { return waitUntil([this] { return delegate.picked.has_value(); }, 20000); }

    PicturesFolder folder;
    RecordingPickerDelegate delegate;
    NavigationController *root = nullptr;
};

}  // namespace

TEST_F(Picker, TheCameraIsUnavailableAndTheAlbumIsThere)
{
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::Camera));
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::SavedPhotosAlbum));
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::PhotoLibrary));
}

TEST_F(Picker, TheNewestPictureComesFirstAndATapHandsBackTheCropTheOriginalAndItsBytes)
{
    // The two pictures differ in size, so a mix-up shows in the dimensions as well as in the
    // bytes.
    const QByteArray older = png(banded(50)), newest = png(banded(80));
    put("older.png", older, 120);
    put("newest.png", newest, 10);
    ImagePickerController *picker = present(true);
    ASSERT_EQ(picker->collectionView()->numberOfItems(0), 2);
    view_testing::saveShot("ImagePicker");

    ASSERT_TRUE(tapItem(picker, 0));
    ASSERT_TRUE(pickedWithin());
    // The file's own bytes are handed over, not a fresh encoding of the decoded picture.
    EXPECT_EQ(delegate.picked->originalData, newest);
    EXPECT_EQ(delegate.picked->originalImage.size(), QSize(120, 80));
    const QImage edited = delegate.picked->editedImage;
    ASSERT_EQ(edited.size(), QSize(80, 80)) << "the central square";
    // PNG keeps colours exactly, so a crop off by one pixel to either side would show red or blue
    // in a corner.
    for (const QPoint &at : {QPoint(0, 0), QPoint(79, 79), QPoint(40, 40)})
        EXPECT_EQ(QColor(edited.pixel(at)), QColor(Qt::green));
    ASSERT_TRUE(waitUntil([&] { return root->presentedViewController() == nullptr; }));
}

// The pictures show no words; a screen reader names them by the album's
// title and their place, and its press picks one as a tap does.
TEST_F(Picker, AScreenReaderPicksAPictureByItsPlaceInTheAlbum)
{
    const QByteArray older = png(banded(50));
    put("older.png", older, 120);
    put("newest.png", png(banded(80)), 10);
    ImagePickerController *picker = present(false);
    // Item 1 is the older file, since the newest comes first. Its spoken name counts from one,
    // hence 2.
    CollectionViewCell *second = picker->collectionView()->cellForItem(IndexPath{0, 1});
    ASSERT_NE(second, nullptr);
    QAccessibleInterface *element = QAccessible::queryAccessibleInterface(second);
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("照片 2"));
    QAccessibleActionInterface *actions = element->actionInterface();
    ASSERT_TRUE(actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(pickedWithin());
    EXPECT_EQ(delegate.picked->originalData, older);
}

TEST_F(Picker, WithoutEditingThereIsNoEditedImageAndABigFileIsHandedOverWhole)
{
    QByteArray big = png(banded(30));
    // PNG readers stop at the end of the picture, so the padding makes the file large without
    // harming the image. The exact size shows that nothing is trimmed on the way.
    big.append(QByteArray(10'000'001 - big.size(), '\0'));  // after the picture's end
    put("big.png", big, 5);
    ImagePickerController *picker = present(false);
    ASSERT_TRUE(tapItem(picker, 0));
    ASSERT_TRUE(pickedWithin());
    EXPECT_EQ(delegate.picked->originalData.size(), 10'000'001);
    EXPECT_FALSE(delegate.picked->originalImage.isNull());
    EXPECT_TRUE(delegate.picked->editedImage.isNull());
}

TEST_F(Picker, AFileThatIsNotAPictureIsABrokenCellThatCannotBePicked)
{
    // The name ends like a picture's, so the file is listed; its content is what makes it broken.
    // Being one second old, it takes item 0, ahead of the good one.
    put("notes.png", "not a picture at all", 1);
    const QString good = put("good.png", png(banded(20)), 100);
    ImagePickerController *picker = present(true);
    ASSERT_EQ(picker->collectionView()->numberOfItems(0), 2);
    // Whether a file is broken is known only after an attempt to read it, so both cells must
    // settle first.
    ASSERT_TRUE(waitUntil([&] { return picker->isBrokenItem(0) && !shown(picker, 1).isNull(); }));
    EXPECT_FALSE(picker->isBrokenItem(1));
    // The placeholder is recognised by its name; a picture read from the album has none.
    EXPECT_EQ(Images::nameOf(shown(picker, 0)), Images::nameOf(Images::brokenPicture()));
    EXPECT_TRUE(Images::nameOf(shown(picker, 1)).isEmpty());
    ASSERT_TRUE(tapItem(picker, 0));
    // The tap landed, yet the picker is still up. A pick would have made the delegate dismiss it.
    EXPECT_EQ(root->presentedViewController(), picker);
    ASSERT_TRUE(tapItem(picker, 1));
    ASSERT_TRUE(pickedWithin());
    EXPECT_EQ(delegate.picked->path, good) << "the broken one picked nothing";
}

// A 48-megapixel photo, too big for Qt to read whole, shows in the grid and
// is picked: read smaller, with its file and its bytes.
TEST_F(Picker, AHugePhotoShowsAndIsPickedReadSmallerWithItsFile)
{
    const QByteArray bytes = big_pictures::encoded(big_pictures::photo, "JPEG");
    const QString photo = put("photo.jpg", bytes, 1);
    ImagePickerController *picker = present(true);
    ASSERT_TRUE(waitUntil([&] { return !shown(picker, 0).isNull(); }, 20000));
    EXPECT_FALSE(picker->isBrokenItem(0));
    // Thumbnails are made at twice the item's size. The photo is wider than high, so its height is
    // the side that has to match for the cell to be filled.
    const QSize cell = picker->collectionView()->itemSize().toSize() * 2;
    EXPECT_EQ(shown(picker, 0).height(), cell.height()) << "a thumbnail that fills its cell";

    ASSERT_TRUE(tapItem(picker, 0));
    ASSERT_TRUE(pickedWithin());
    EXPECT_EQ(delegate.picked->path, photo);
    EXPECT_EQ(delegate.picked->originalData, bytes);
    const QImage original = delegate.picked->originalImage;
    ASSERT_FALSE(original.isNull());
    // The width must lie between half and all of the photo's, so reading smaller may not throw
    // away more than needed.
    EXPECT_LT(original.width(), big_pictures::photo.width());
    EXPECT_GT(original.width(), big_pictures::photo.width() / 2);
    EXPECT_NEAR(double(original.width()) / original.height(), 8064.0 / 6048.0, 0.01);
    // Red near the left edge and blue near the right show that the photo was scaled as a whole and
    // not cropped. The limits are loose because JPEG shifts colours.
    EXPECT_GT(QColor(original.pixel(100, 100)).red(), 200);
    EXPECT_GT(QColor(original.pixel(original.width() - 100, 100)).blue(), 200);
    // The crop is taken from the reduced picture, so its side is that picture's height and not the
    // photo's 6048.
    EXPECT_EQ(delegate.picked->editedImage.size(), QSize(original.height(), original.height()));
}

TEST_F(Picker, AnEmptyAlbumShowsNoPicturesAndCancelClosesThePickerAndSaysSo)
{
    // A QPointer turns null when the picker is destroyed, which the last check waits for.
    QPointer<ImagePickerController> picker = present(true);
    EXPECT_EQ(picker->collectionView()->numberOfItems(0), 0);
    ASSERT_TRUE(view_testing::tap(view_testing::findButton(QStringLiteral("取消"))));
    EXPECT_EQ(delegate.cancels, 1);
    EXPECT_FALSE(delegate.picked);
    ASSERT_TRUE(waitUntil([&] { return picker.isNull(); })) << "dismissed and destroyed";
}

/*
 * Shows the album as a grid under a title bar and hands the chosen file to the delegate.
 * cellForItem shows what is known of a thumbnail and asks AlbumPictures to read it; the result
 * comes back through thumbnailRead to whichever cell shows that item by then. A tap sends the file
 * through readPicked on a worker, and the delegate is told afterwards. The bar, the title, the
 * grid and the picture list exist only from viewDidLoad on.
 */
#include "platform/media/ImagePickerController.h"

#include "platform/core/Dispatch.h"
#include "platform/views/Button.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/PictureDecoding.h"
#include "platform/views/Screen.h"

#include <QFile>
#include <optional>

namespace {

constexpr qreal kBarHeight = 64;
constexpr int kColumns = 4;
constexpr qreal kSpacing = 2;
const QString kCellIdentifier = QStringLiteral("picture");
// A tag for the cell's picture view, to find it again on reuse.
constexpr int kPictureTag = 1;

// Cuts the largest centred square: from 400 by 300 pixels it takes 300 by 300, starting at x 50
// and y 0.
QImage centralSquare(const QImage &image)
{
    const int side = qMin(image.width(), image.height());
    return image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
}

// The picture in the file at `path` with its bytes: whole when it can be read
// whole, else smaller (the file goes with it all the same).
// Nothing for a file that cannot be read or is no picture. On a worker.
std::optional<PickedPicture> readPicked(const QString &path, bool editing)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("the picture cannot be read: %s", qPrintable(file.errorString()));
        return std::nullopt;
    }
    PickedPicture picked;
    picked.path = file.fileName();
    picked.originalData = file.readAll();
    // Decoded from the bytes just read and not from the file again, so the image and originalData
    // belong to the same contents.
    picked.originalImage = PictureDecoding::readData(picked.originalData);
    if (picked.originalImage.isNull())
        return std::nullopt;
    if (editing)
        picked.editedImage = centralSquare(picked.originalImage);
    return picked;
}

}  // namespace

void ImagePickerDelegate::imagePickerControllerDidCancel(ImagePickerController &picker)
{
    picker.dismissViewController(true);
}

ImagePickerController::ImagePickerController(QObject *parent) : ViewController(parent), m_titleFont(Font::system(17)) {}

ImagePickerController::~ImagePickerController() = default;

bool ImagePickerController::isSourceTypeAvailable(SourceType source) { return source != SourceType::Camera; }

void ImagePickerController::setBarTintColor(const QColor &color)
{
    // Kept as well as applied, because the bar may not exist yet; viewDidLoad then uses the stored
    // colour. The title font works the same way.
    m_barTint = color;
    if (m_bar)
        m_bar->setBackgroundColor(color);
}

void ImagePickerController::setTitleFont(const QFont &font)
{
    m_titleFont = font;
    if (m_title)
        m_title->setFont(font);
}

void ImagePickerController::viewDidLoad()
{
    View *root = view();
    root->setBackgroundColor(Qt::white);
    // Has to come before the grid gets its data source, since numberOfItems and cellForItem use
    // the list.
    m_pictures = std::make_unique<AlbumPictures>();

    m_bar = new View(QRectF(0, 0, Screen::width(), kBarHeight));
    m_bar->setBackgroundColor(m_barTint);
    m_title = new Label(QRectF(60, 20, Screen::width() - 120, 44));
    m_title->setText(QStringLiteral("照片"));
    m_title->setTextColor(Qt::white);
    m_title->setTextAlignment(Qt::AlignCenter);
    m_title->setFont(m_titleFont);
    m_bar->addSubview(m_title);
    auto *cancelButton = new Button(QRectF(Screen::width() - 60, 20, 60, 44));
    cancelButton->setTitle(QStringLiteral("取消"));
    cancelButton->setTitleColor(Qt::white);
    cancelButton->setAction([this] { cancel(); });
    m_bar->addSubview(cancelButton);
    root->addSubview(m_bar);

    m_grid = new CollectionView(QRectF(0, kBarHeight, Screen::width(), Screen::height() - kBarHeight));
    // Four columns have five gaps, counting both edges: a width of 410 leaves 400, so each side is
    // 100.
    const qreal side = (Screen::width() - kSpacing * (kColumns + 1)) / kColumns;
    m_grid->setItemSize(QSizeF(side, side));
    m_grid->setMinimumInteritemSpacing(kSpacing);
    m_grid->setMinimumLineSpacing(kSpacing);
    m_grid->setSectionInset(QMarginsF(kSpacing, kSpacing, kSpacing, kSpacing));
    m_grid->registerCell(kCellIdentifier, [] {
        auto *cell = new CollectionViewCell(kCellIdentifier);
        auto *picture = new ImageView;
        picture->setTag(kPictureTag);
        picture->setContentMode(ImageView::ContentMode::AspectFill);
        // AspectFill draws past the frame of a picture that is not square, so the overflow is cut
        // off.
        picture->setClipsToBounds(true);
        cell->contentView()->addSubview(picture);
        return cell;
    });
    m_grid->setDataSource(this);
    m_grid->setDelegate(this);
    root->addSubview(m_grid);
}

int ImagePickerController::numberOfItems(CollectionView &, int)
{
    // With the camera as source the grid stays empty.
    return m_source == SourceType::Camera ? 0 : m_pictures->count();
}

CollectionViewCell *ImagePickerController::cellForItem(CollectionView &collection, const IndexPath &indexPath)
{
    CollectionViewCell *cell = collection.dequeueReusableCell(kCellIdentifier);
    auto *picture = static_cast<ImageView *>(cell->contentView()->viewWithTag(kPictureTag));
    // The picture view is created without a size, so it gets one here.
    picture->setFrame(QRectF(QPointF(), collection.itemSize()));
    // A reused cell still holds the picture of its former item; this replaces it, with a null
    // image if the thumbnail has not been read.
    picture->setImage(shownThumbnail(indexPath.item()));
    // A picture shows no words: it is read by the album's title and its place.
    cell->setAccessibleName(QStringLiteral("%1 %2").arg(m_title->text()).arg(indexPath.item() + 1));
    // Asks for twice the cell's size, so a cell of 100 by 100 gets a thumbnail made for 200 by
    // 200. Repeated calls for an item are harmless, as only the first one starts a read. The
    // picker is passed as context because the callback uses it.
    m_pictures->readThumbnail(indexPath.item(), collection.itemSize().toSize() * 2, this,
                              [this](int item) { thumbnailRead(item); });
    return cell;
}

QImage ImagePickerController::shownThumbnail(int item) const
{
    return m_pictures->isBroken(item) ? Images::brokenPicture() : m_pictures->thumbnail(item);
}

void ImagePickerController::thumbnailRead(int item)
{
    // The cell is looked up again and not remembered from the request, since it may show another
    // item by now. If no cell shows this one, nothing is lost: the thumbnail is stored, and
    // cellForItem sets it when the item comes into view.
    if (CollectionViewCell *cell = m_grid->cellForItem(IndexPath{0, item}))
        static_cast<ImageView *>(cell->contentView()->viewWithTag(kPictureTag))->setImage(shownThumbnail(item));
}

void ImagePickerController::didSelectItem(CollectionView &, const IndexPath &indexPath)
{
    const int item = indexPath.item();
    // An item whose thumbnail is still unread can be picked; readPicked finds out whether it is a
    // picture.
    if (m_pictures->isBroken(item) || !m_delegate || m_isPicking)
        return;
    m_isPicking = true;
    // The path and the editing flag are copied, so the worker does not touch the picker, and a
    // later setAllowsEditing does not change this pick.
    dispatch::globalAsync(
        this, [path = m_pictures->path(item), editing = m_allowsEditing] { return readPicked(path, editing); },
        [this](const std::optional<PickedPicture> &picked) {
            // Cleared after a failed read too, or no further tap would pick anything. It comes
            // before the delegate call, so the picker is ready again by then.
            m_isPicking = false;
            // The delegate is tested again because it may have been taken away during the read.
            if (picked && m_delegate)
                m_delegate->imagePickerControllerDidFinishPickingMediaWithInfo(*this, *picked);
        });
}

void ImagePickerController::cancel()
{
    if (m_delegate)
        m_delegate->imagePickerControllerDidCancel(*this);
    else
        dismissViewController(true);
}

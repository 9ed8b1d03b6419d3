#pragma once
#include "platform/media/AlbumPictures.h"
#include "platform/views/CollectionView.h"
#include "platform/views/ViewController.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <memory>

class ImagePickerController;
class Label;
class View;

// A picture the member chose, and its file as it stands.
struct PickedPicture {
    QImage editedImage;  // the central square, when editing was allowed; else null
    QImage originalImage;
    QByteArray originalData;
    QString path;
};

class ImagePickerDelegate {
public:
    virtual ~ImagePickerDelegate() = default;
    // The delegate dismisses the picker.
    virtual void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController &picker,
                                                                    const PickedPicture &picked) = 0;
    // The default dismisses the picker, animated.
    virtual void imagePickerControllerDidCancel(ImagePickerController &picker);
};

// Picks a picture from the photo album: presented modally, it shows the
// album's pictures in a grid, newest first. Thumbnails and the picked picture
// are read on a worker; the delegate hears of a pick once it has been read,
// and a photo too big to read whole comes read smaller, with its file. A file
// that is not a picture shows as the broken picture and cannot be picked.
// There is no camera here.
class ImagePickerController : public ViewController, private CollectionViewDataSource, private CollectionViewDelegate {
    Q_OBJECT
public:
    enum class SourceType { PhotoLibrary, SavedPhotosAlbum, Camera };

    explicit ImagePickerController(QObject *parent = nullptr);
    ~ImagePickerController() override;

    static bool isSourceTypeAvailable(SourceType source);

    SourceType sourceType() const { return m_source; }
    void setSourceType(SourceType source) { m_source = source; }
    bool allowsEditing() const { return m_allowsEditing; }
    void setAllowsEditing(bool allows) { m_allowsEditing = allows; }
    void setDelegate(ImagePickerDelegate *delegate) { m_delegate = delegate; }
    void setBarTintColor(const QColor &color);
    // The bar's title, white on the bar.
    void setTitleFont(const QFont &font);

    // The grid, for tests that tap its cells.
    CollectionView *collectionView() const { return m_grid; }
    bool isBrokenItem(int item) const { return m_pictures->isBroken(item); }

protected:
    void viewDidLoad() override;

private:
    int numberOfItems(CollectionView &collection, int section) override;
    CollectionViewCell *cellForItem(CollectionView &collection, const IndexPath &indexPath) override;
    void didSelectItem(CollectionView &collection, const IndexPath &indexPath) override;
    QImage shownThumbnail(int item) const;
    void thumbnailRead(int item);
    void cancel();

    SourceType m_source = SourceType::PhotoLibrary;
    bool m_allowsEditing = false;
    ImagePickerDelegate *m_delegate = nullptr;
    QColor m_barTint = QColor(57, 58, 63);
    View *m_bar = nullptr;
    Label *m_title = nullptr;
    QFont m_titleFont;
    CollectionView *m_grid = nullptr;
    std::unique_ptr<AlbumPictures> m_pictures;
    // A picked picture is being read: another tap picks nothing.
    bool m_isPicking = false;
};

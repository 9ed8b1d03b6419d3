#pragma once
#include "platform/views/CollectionView.h"
#include "platform/views/View.h"

#include <QStringList>

class CPage;
class DispatchTimer;

// Told which item of the carousel the member tapped.
class CarouselViewDelegate {
public:
    virtual ~CarouselViewDelegate() = default;
    // The item's index: 1 to n for the pictures, 0 or n + 1 for a wrap copy.
    virtual void returnSelectItemOfnumber(int item) = 0;
};

// Pictures from full addresses, paging sideways every 3 seconds with dots
// below; n pictures are n + 2 items, a copy of the last first and a copy of
// the first last.
class CarouselView : public View, private CollectionViewDataSource, private CollectionViewDelegate {
    Q_OBJECT
public:
    explicit CarouselView(const QRectF &frame);

    CollectionView *collection() const { return m_collection; }
    CPage *pageview() const { return m_pageview; }
    DispatchTimer *time1() const { return m_time1; }
    QStringList dataArr() const { return m_dataArr; }
    void setDataArr(const QStringList &addresses);
    // The address of the picture on show; empty without pictures.
    QString currentAddress() const;

    // Not owned.
    CarouselViewDelegate *dele = nullptr;

    void addNSTimer();
    void removeTime();
    void nextImage();

protected:
    void layoutSubviews() override;

private:
    int numberOfItems(CollectionView &collection, int section) override;
    CollectionViewCell *cellForItem(CollectionView &collection, const IndexPath &indexPath) override;
    void didSelectItem(CollectionView &collection, const IndexPath &indexPath) override;
    void scrollViewWillBeginDragging(ScrollView &scrollView) override;
    void scrollViewDidEndDragging(ScrollView &scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ScrollView &scrollView) override;
    void cameToRest();
    qreal itemWidth() const;
    void showItem(int item, bool animated);

    CollectionView *m_collection;
    CPage *m_pageview;
    DispatchTimer *m_time1 = nullptr;
    QStringList m_dataArr;
};

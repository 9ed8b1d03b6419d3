/*
 * Gives the record screens their shared frame: a table, a label for the empty case and a footer
 * that loads further pages. A subclass supplies the paged list and handles its answers in
 * answered(); loading the view wires these together and asks for the first page.
 */
#include "wallet/RecordListVC.h"

#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/RefreshControl.h"
#include "platform/views/Screen.h"
#include "ui/PagedList.h"

RecordListVC::RecordListVC(const QString &titleImage, QObject *parent)
    : FatherViewController(parent), m_titleImage(titleImage)
{
}

void RecordListVC::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setNavTitleImg(m_titleImage);
    setNavLeftMenuBtn(QStringLiteral("back"));
    // tableFrame() is virtual and is called here, not in the constructor, so that a subclass's
    // override takes effect.
    m_table = new TableView(tableFrame());
    m_table->setBackgroundColor(Color::clear());
    m_table->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_table->setShowsVerticalScrollIndicator(false);
    m_table->setTableFooterView(new View);
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    view()->addSubview(m_table);

    wushujuLab = new Label(QRectF((Screen::width() - 150) / 2, (Screen::height() - 30) / 2, 150, 30));
    wushujuLab->setFont(Font::system(16));
    wushujuLab->setTextColor(Color::rgb(183, 183, 183));
    wushujuLab->setTextAlignment(Qt::AlignHCenter);
    wushujuLab->setHidden(true);
    view()->addSubview(wushujuLab);

    refreshFooter = new RefreshFooter(m_table, [this] {
        // loadMore() returning false means that no request was started, so no answer would come to
        // stop the footer.
        if (!pagedList().loadMore())
            refreshFooter->endRefreshingWithNoMoreData();
    });
    // Connected before refresh(), and after the label and footer exist, so the first answer finds
    // all it needs.
    connect(&pagedList(), &PagedList::answered, this, [this] { answered(); });
    pagedList().refresh();
}

QRectF RecordListVC::tableFrame() const
{
    const qreal top = navigationViewHeight();
    return QRectF(0, top, Screen::width(), Screen::height() - top);
}

void RecordListVC::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void RecordListVC::showPagesAnswer(bool accepted, const QString &pagesText, const QString &emptyText)
{
    // Stopped before the checks, so a refused answer ends the loading too and leaves the rows as
    // they are.
    refreshFooter->endRefreshing();
    if (!accepted)
        return;
    if (pagesText == QLatin1String("0")) {
        wushujuLab->setText(emptyText);
        wushujuLab->setHidden(false);
        return;
    }
    wushujuLab->setHidden(true);
    m_table->reloadData();
}

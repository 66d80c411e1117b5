/*
 * Picks the text for the control or list cell under the mouse at a tool tip event and shows it in
 * a separate browser window. eventFilter hands the event to ShowTipFor, which starts from the
 * widget's own tip, lets ListTip replace it for the pages' lists, and has a rich tip built when
 * the options allow it and a subject is known. ShowTip then lays out the HTML, fits it to the
 * screen and starts the hide timer. Mouse, key and wheel events seen by the same filter can hide
 * the window earlier.
 */
#include "mainwindow/ui/rich_tip_filter.h"

#include "mainwindow/ui/page_models.h"
#include "model/ui/held_id.h"
#include "model/vital_dates.h"
#include "text/markup.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QTextDocument>
#include <QToolTip>
#include <QUrl>

#include <algorithm>

namespace kestrin {

namespace {

QString ToQ(const std::string& text)
{
    return QString::fromStdString(text);
}

// The rectangle of a widget or of a part of it in screen coordinates.
QRect GlobalRect(const QWidget* widget, const QRect& local)
{
    return QRect(widget->mapToGlobal(local.topLeft()), local.size());
}

// The lists whose tips ListTip decides. ListTip treats a name it does not compare as the names
// list, so a name added here needs its own branch there.
bool IsPageList(const QString& name)
{
    return name == QLatin1String("P_FactsListView") || name == QLatin1String("F_FactsListView") ||
           name == QLatin1String("F_ChildListView") || name == QLatin1String("N_NamesListView");
}

} // namespace

// ---- The tip window ---------------------------------------------------------------

TipWindow::TipWindow() : QTextBrowser(nullptr)
{
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    // Together with the missing focus policy this leaves the keyboard focus in the window the user
    // is working in when a tip appears.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("HTMLHint1"));
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::Box);
    setPalette(QToolTip::palette());
    document()->setDocumentMargin(3);
    hideTimer_.setSingleShot(true);
    connect(&hideTimer_, &QTimer::timeout, this, &TipWindow::HideTip);
}

void TipWindow::ShowTip(const QPoint& position, const QRect& cursorRect, const QString& html,
                        int maxWidth, int timeoutMs, const QImage& thumbnail)
{
    // Stored before setHtml so that loadResource can answer for this tip's picture; a null image
    // replaces the picture of an earlier tip.
    thumbnail_ = thumbnail;
    cursorRect_ = cursorRect;
    maxWidth_ = maxWidth;
    if (!thumbnail.isNull())
        document()->addResource(QTextDocument::ImageResource,
                                QUrl(ToQ(std::string(TipThumbnailName))), thumbnail);
    setHtml(html);

    // As wide as the text wants, up to the maximum width.
    const int limit = maxWidth > 0 ? maxWidth : 400;
    // The first layout at the limit lets idealWidth report how wide the text really is. With a
    // limit of 400 and an ideal width of 180.4 the width becomes 180 + 1 = 181, the extra pixel
    // making up for the cut fraction. The second setTextWidth must come before the height is read,
    // since the height depends on the line breaks.
    document()->setTextWidth(limit);
    const int width = std::min(limit, static_cast<int>(document()->idealWidth()) + 1);
    document()->setTextWidth(width);
    const int frame = 2 * frameWidth();
    QSize size(width + frame, static_cast<int>(document()->size().height()) + frame);
    QPoint at = position;
    if (const QScreen* screen = QGuiApplication::screenAt(position)) {
        const QRect area = screen->availableGeometry();
        // On an area from 0 to 1919 a tip 300 wide starts at 1619 at the latest. The inner max
        // keeps the upper bound from falling below the lower one, which std::clamp requires; a tip
        // larger than the screen thus starts at its left or top edge.
        at.setX(
            std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - size.width())));
        at.setY(
            std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
    }
    setGeometry(QRect(at, size));
    show();
    raise();
    // Starting a running timer restarts it, so a tip that replaces another gets its full time.
    hideTimer_.start(timeoutMs);
}

void TipWindow::HideTip()
{
    hideTimer_.stop();
    hide();
}

void TipWindow::MouseMovedTo(const QPoint& globalPosition)
{
    // Both the point and the rectangle are in screen coordinates.
    if (isVisible() && !cursorRect_.contains(globalPosition))
        HideTip();
}

// Only the thumbnail the tip was handed: a picture or link named by a record
// text or a language file never reads a file.
QVariant TipWindow::loadResource(int type, const QUrl& name)
{
    if (type == QTextDocument::ImageResource && !thumbnail_.isNull() &&
        name.toString() == ToQ(std::string(TipThumbnailName)))
        return thumbnail_;
    return {};
}

// ---- The filter -------------------------------------------------------------------

RichTipFilter::RichTipFilter(Database& db, QObject* parent)
    : QObject(parent), db_(db), window_(std::make_unique<TipWindow>())
{
}

RichTipFilter::~RichTipFilter() = default;

QImage RichTipFilter::MakeTipThumbnail(RecordId personId, int width, int height)
{
    return thumbnails_.Thumbnail(db_.Store(), db_.FilePath().parent_path(), personId, width,
                                 height);
}

// Only a tool tip event can be swallowed here; the other events are just watched and travel on to
// their receiver.
bool RichTipFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || qobject_cast<QMenu*>(widget) != nullptr)
            break;
        // An unset Enabled counts as on. When tips are off the event is swallowed, so Qt does not
        // show the control's plain tip either.
        if (Enabled && !Enabled()) {
            window_->HideTip();
            return true;
        }
        return ShowTipFor(widget, static_cast<QHelpEvent*>(event));
    }
    case QEvent::MouseMove:
        if (window_->isVisible())
            window_->MouseMovedTo(QCursor::pos());
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::WindowDeactivate:
        // An event sent to the tip window itself does not hide it.
        if (window_->isVisible() && watched != window_.get())
            window_->HideTip();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// Works in three steps: find the plain HTML, record id and cursor rectangle of what is under the
// mouse, turn them into a rich tip if possible, then show the result or hide the window.
bool RichTipFilter::ShowTipFor(QWidget* widget, QHelpEvent* help)
{
    std::string html = MarkupToHtml(widget->toolTip().toStdString(), false);
    QPoint position = help->globalPos() + QPoint(2, 20);
    QRect cursorRect = GlobalRect(widget, widget->rect());
    QString controlName = widget->objectName();
    RecordId held = HeldId(widget);
    // The source pick list's repository label shows the repository's number.
    if (auto* label = qobject_cast<QLabel*>(widget);
        label != nullptr && controlName == QLatin1String("S_ReposID"))
        held = label->text().trimmed().toUInt();
    std::optional<TipSubject> subject;
    bool listRow = false;

    auto* view =
        widget->parentWidget() ? qobject_cast<QAbstractItemView*>(widget->parentWidget()) : nullptr;
    // Item views receive tool tip events on their viewport, so the name that identifies the list
    // has to come from the parent view.
    if (view != nullptr && view->viewport() == widget) {
        controlName = view->objectName();
        if (IsPageList(controlName)) {
            QPoint move;
            if (!ListTip(view, help->pos(), html, move, cursorRect, subject))
                return true;
            position += move;
            listRow = subject.has_value();
            // A list cell without a subject gets its plain text at once; the rich tip options play
            // no part, and the width 0 makes ShowTip use its default limit.
            if (!listRow) {
                if (html.empty()) {
                    window_->HideTip();
                    return true;
                }
                window_->ShowTip(position, cursorRect, ToQ(html), 0, PlainTipTimeoutMs);
                return true;
            }
        } else {
            // For other item views the item's own tip and user data replace the widget's. Data
            // that holds no number gives the id 0.
            const QModelIndex index = view->indexAt(help->pos());
            if (!index.isValid()) {
                window_->HideTip();
                return true;
            }
            html = MarkupToHtml(index.data(Qt::ToolTipRole).toString().toStdString(), false);
            held = index.data(Qt::UserRole).value<quint32>();
            cursorRect = GlobalRect(widget, view->visualRect(index));
        }
    }

    TipOptions options = Options ? Options() : TipOptions{};
    // Set after the call, so the display settings are those of the database whatever Options
    // returned.
    options.Display = db_.Display();
    const bool anyRich = options.Evidence || options.PersonalInfo || options.ImmediateFamily;
    std::optional<RichTip> rich;
    // With all three options off, and for radio buttons, the plain text found above is kept.
    if (anyRich && qobject_cast<QRadioButton*>(widget) == nullptr) {
        if (!listRow) {
            const std::string windowName = widget->window()->objectName().toStdString();
            const std::string name = controlName.toStdString();
            subject = SubjectOfControl(db_.Store(), {name, windowName, held}, db_.CurrentPersonId(),
                                       db_.CurrentFamilyId());
        }
        if (subject) {
            // Asked for only when the subject's lines include the union date; without the callback
            // the subject keeps the family it already has.
            if ((subject->Lines & person_tip_lines::UnionDate) && PartnerFamilyId)
                subject->PartnerFamilyId = PartnerFamilyId();
            rich = BuildRichTip(db_.Store(), *subject, html, options);
        }
    }

    QImage thumbnail;
    int maxWidth = 0;
    int timeout = PlainTipTimeoutMs;
    if (rich) {
        html = rich->Html;
        maxWidth = rich->MaxWidth;
        timeout = rich->TimeoutMs;
        if (rich->ThumbnailPerson != 0) {
            thumbnail =
                MakeTipThumbnail(rich->ThumbnailPerson, rich->ThumbWidth, rich->ThumbHeight);
            // The image tag is added only when there is a picture; its name is the one that
            // loadResource answers to.
            if (!thumbnail.isNull())
                html += "<img src=\"" + std::string(TipThumbnailName) + "\">";
        }
    }
    if (html.empty()) {
        // Nothing of ours to say: a control that makes its own tips (a tab
        // bar's tabs, say) still may.
        window_->HideTip();
        // A list row's icon can end here with no text, for example when the rich options are off.
        // The event is then swallowed, while for other controls Qt may go on.
        return listRow;
    }
    window_->ShowTip(position, cursorRect, ToQ(html), maxWidth, timeout, thumbnail);
    return true;
}

// The point is relative to the viewport, and move is an offset that the caller adds to the tip's
// position. An html left empty without a subject means that the cell has no tip.
bool RichTipFilter::ListTip(QAbstractItemView* view, const QPoint& at, std::string& html,
                            QPoint& move, QRect& cursorRect, std::optional<TipSubject>& subject)
{
    html.clear();
    const QModelIndex index = view->indexAt(at);
    if (!index.isValid())
        return true;
    const int row = index.row();
    const int column = index.column();
    QWidget* viewport = view->viewport();
    cursorRect = GlobalRect(viewport, view->visualRect(index));
    const QRect cell = view->visualRect(index);
    const int x = at.x() - cell.left();
    const bool hasIcon = index.siblingAtColumn(0).data(Qt::DecorationRole).isValid();
    // With icons 16 wide this gives 20, so x from 1 to 19 in the first column counts as the icon.
    // Without an icon it is 0 and no x passes the tests below.
    const int iconWidth = hasIcon ? view->iconSize().width() + 4 : 0;
    const QRect first = view->visualRect(index.siblingAtColumn(0));
    const int firstWidth = first.width();

    const QString name = view->objectName();
    const RecordStore& store = db_.Store();
    const GenFamily* family = store.Families.Find(db_.CurrentFamilyId());
    const RecordId primeId = family ? family->PrimeID : 0;
    const RecordId partnerId = family ? family->PartnerID : 0;

    // The row's note and source over its icon.
    auto evidenceOf = [&](RecordId noteId, RecordId sourceId) {
        // Leaves html empty: the text comes from the rich tip that the caller builds for the
        // subject.
        move = QPoint(-20, -10);
        subject = SubjectOfEvidence(noteId, sourceId);
        return true;
    };

    if (name == QLatin1String("P_FactsListView") || name == QLatin1String("F_FactsListView")) {
        // A model of another type gives null here, and the row is then treated as having no fact.
        const auto* model = dynamic_cast<const FactsModel*>(view->model());
        const FactRow* factRow = model ? model->Row(row) : nullptr;
        const GenFact* fact = factRow ? factRow->Fact : nullptr;
        if (column == 0 && x > 0 && x < iconWidth)
            return fact ? evidenceOf(fact->NoteID, fact->SourceID) : true;
        if (column == 1) {
            // With a first column 120 wide this moves the tip 110 right and 10 up, on top of the
            // caller's 2 right and 20 down: 112 right and 10 down of the mouse.
            move = QPoint(firstWidth - 10, -10);
            if (fact == nullptr)
                return true;
            html = fact->IsFamilyFact() ? FamilyFactDateTip(store, *fact, primeId, partnerId)
                                        : PersonFactDateTip(store, *fact, db_.Time());
        } else if (column == 0 && fact != nullptr) {
            move = QPoint(-10, -10);
            html = FactTypeTip(*fact, factRow->FactText);
        }
        return true;
    }
    if (name == QLatin1String("F_ChildListView")) {
        const GenChild* link = ChildLinkAt ? ChildLinkAt(row) : nullptr;
        if (column == 0 && x > 0 && x < iconWidth)
            return link ? evidenceOf(link->NoteID, link->SourceID) : true;
        if (column == 1) {
            if (link == nullptr)
                return true;
            GenDate birth, death;
            GetBirthDeathDates(store.PersonalFacts, birth, death, link->PersonID);
            html = ChildBirthTip(store, birth, primeId, partnerId);
            if (!html.empty())
                move = QPoint(firstWidth - 10, -10);
        } else {
            // The hint does not depend on the child link, so it appears even where no link was
            // found.
            html = ChildListHint();
            move = QPoint(at.x() - 25, -10);
        }
        return true;
    }
    // The names list.
    const auto* model = dynamic_cast<const NamesModel*>(view->model());
    const NameRow* nameRow = model ? model->Row(row) : nullptr;
    const GenName* record = nameRow ? nameRow->Name : nullptr;
    if (column == 0 && x > 0 && x < iconWidth)
        return record ? evidenceOf(record->NoteID, record->SourceID) : true;
    if (column == 5 && record != nullptr) {
        html = NameDateTip(store, *record);
        // Here the offset follows the cell's left edge: a cell starting at 300 moves the tip 290
        // right.
        move = QPoint(cell.left() - 10, -10);
    }
    return true;
}

} // namespace kestrin

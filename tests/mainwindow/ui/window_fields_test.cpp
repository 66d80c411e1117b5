// Every registered window, opened at its default size on the sample database
// with the DejaVu fonts of a desktop and its contents filled as a user has
// them, has room for the whole text of each label, button, check box and
// column caption it shows, keeps every control inside it, shares each list's
// width among its columns, and opens on the screen, centred on its owner; a
// fault is listed by window and widget so it can be found in the form. ctest
// runs this on a real X server (xvfb-run) at the desktop's default font size
// and one step larger. Every text field the user types words into expands
// autotexts with F3.

#include "dialogs/autotext.h"
#include "dialogs/ui/autotext_hook.h"
#include "maintenance/ui/person_merge_dlg.h"
#include "mainwindow/ui/kestrin_form.h"
#include "mainwindow/ui/window_registry.h"
#include "model/database.h"
#include "model/ui/window_made.h"
#include "model/ui/window_placement.h"
#include "support/main_form_hooks.h"
#include "support/qtest_registry.h"
#include "support/sample_database.h"
#include "support/test_helpers.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

QString WidgetName(const QWidget& widget)
{
    return widget.objectName().isEmpty() ? QString(widget.metaObject()->className())
                                         : widget.objectName();
}

// The widest line of a caption as drawn (the & of a shortcut key is not).
int CaptionWidth(const QWidget& widget, QString text)
{
    text.replace(QRegularExpression("&(.)"), "\\1");
    const QFontMetrics metrics(widget.font());
    int widest = 0;
    for (const QString& line : text.split('\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// Labels, check boxes and radio buttons lay out to their size hint; one
// narrower than its hint cuts its text. A push or tool button's hint has a
// style minimum, so its text is measured against the room inside its frame.
// Word-wrapped and rich-text labels flow into their room.
int NeededWidth(const QWidget& widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText ||
            Qt::mightBeRichText(label->text()))
            return 0;
        return label->sizeHint().width();
    }
    if (qobject_cast<const QCheckBox*>(&widget) != nullptr ||
        qobject_cast<const QRadioButton*>(&widget) != nullptr)
        return static_cast<const QAbstractButton&>(widget).text().isEmpty()
                   ? 0
                   : widget.sizeHint().width();
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
        if (combo->isEditable() || combo->currentText().isEmpty())
            return 0;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        const QSize text(CaptionWidth(*combo, combo->currentText()), combo->fontMetrics().height());
        return combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, combo).width();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        const auto* tool = qobject_cast<const QToolButton*>(button);
        if (button->text().isEmpty() ||
            (tool != nullptr && tool->toolButtonStyle() == Qt::ToolButtonIconOnly &&
             !tool->icon().isNull()))
            return 0;
        const int frame =
            button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        return CaptionWidth(*button, button->text()) + icon + 2 * frame;
    }
    return 0;
}

// The header over a list's columns (a table has one beside its rows too).
const QHeaderView* ColumnHeader(const QAbstractItemView& view)
{
    for (const QHeaderView* header : view.findChildren<QHeaderView*>(Qt::FindDirectChildrenOnly))
        if (header->orientation() == Qt::Horizontal)
            return header;
    return nullptr;
}

// The captions of a list's columns that are narrower than their text; the
// last column is stretched or scrolled, so only a caption cut short counts.
void CutCaptions(const QAbstractItemView& view, const QString& where, QStringList& found)
{
    const QHeaderView* table = ColumnHeader(view);
    if (table == nullptr || !table->isVisibleTo(view.window()) ||
        table->orientation() != Qt::Horizontal || table->model() == nullptr)
        return;
    const QFontMetrics metrics(table->font());
    const int margin = 2 * table->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, table);
    for (int logical = 0; logical < table->count(); ++logical) {
        if (table->isSectionHidden(logical) || table->sectionSize(logical) == 0)
            continue;
        const QString caption =
            table->model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
        const int needed = metrics.horizontalAdvance(caption) + margin;
        if (!caption.isEmpty() && table->sectionSize(logical) < needed)
            found << QString("%1: column \"%2\" of %3 (%4 of %5 px)")
                         .arg(where, caption, WidgetName(view))
                         .arg(table->sectionSize(logical))
                         .arg(needed);
    }
}

// A label or button lower than its lines of text cuts them from below; a
// word-wrapped label needs the height of its text at its width.
int NeededHeight(const QWidget& widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (label->text().isEmpty())
            return 0;
        if (label->wordWrap())
            return label->heightForWidth(label->width());
        if (label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text()))
            return 0;
        return label->fontMetrics().height() * static_cast<int>(label->text().count('\n') + 1);
    }
    if (qobject_cast<const QComboBox*>(&widget) != nullptr)
        return widget.fontMetrics().height();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return button->text().isEmpty() ? 0 : button->fontMetrics().height();
    return 0;
}

QString ShownText(QWidget& widget)
{
    if (auto* label = qobject_cast<QLabel*>(&widget))
        return label->text();
    if (auto* combo = qobject_cast<QComboBox*>(&widget))
        return combo->currentText();
    return qobject_cast<QAbstractButton*>(&widget)->text();
}

// Lists of so few items are choices to be seen at once, not scrolled.
constexpr int ShortListRows = 8;

// Contents of a scroll area (a list's editors, a scrolled page) are reached
// by scrolling, so they may lie beyond what holds them.
bool Scrolled(const QWidget& widget, const QWidget& window)
{
    for (const QWidget* inner = &widget; inner != &window && inner->parentWidget() != nullptr;
         inner = inner->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(inner->parentWidget());
        if (area != nullptr && area->viewport() == inner)
            return true;
    }
    return false;
}

// The list's columns fill its width: no empty strip after the last, no
// column pushed out of view, and no column cutting its cells while the last
// one has room to spare for them.
void CheckColumns(const QAbstractItemView& view, const QString& where, QStringList& found)
{
    const QHeaderView* header = ColumnHeader(view);
    if (header == nullptr || !header->isVisibleTo(view.window()) ||
        header->orientation() != Qt::Horizontal || header->model() == nullptr ||
        header->count() == 0)
        return;
    std::vector<int> shown; // logical indexes in visual order
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical) && header->sectionSize(logical) > 0)
            shown.push_back(logical);
    }
    if (shown.empty())
        return;
    const QString name = WidgetName(view);
    const int room = view.viewport()->width();
    const int used = header->length();
    const int slack = 2;
    if (used < room - slack)
        found << QString("%1: the columns of %2 leave %3 px of its %4 px empty")
                     .arg(where, name)
                     .arg(room - used)
                     .arg(room);
    if (used > room + slack) {
        QStringList out;
        for (const int logical : shown)
            if (header->sectionViewportPosition(logical) + header->sectionSize(logical) > room)
                out << header->model()->headerData(logical, Qt::Horizontal).toString();
        found << QString("%1: the columns of %2 run %3 px past its %4 px, \"%5\" out of view")
                     .arg(where, name)
                     .arg(used - room)
                     .arg(room)
                     .arg(out.join("\", \""));
    }
    if (view.model() == nullptr || view.model()->rowCount(view.rootIndex()) == 0)
        return;
    const int last = shown.back();
    const QFontMetrics metrics(header->font());
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const auto needed = [&](int logical) {
        const QString caption = header->model()->headerData(logical, Qt::Horizontal).toString();
        return std::max(view.sizeHintForColumn(logical),
                        metrics.horizontalAdvance(caption) + margin);
    };
    const int spare = header->sectionSize(last) - needed(last);
    for (const int logical : shown) {
        if (logical == last)
            continue;
        const int short_ = view.sizeHintForColumn(logical) - header->sectionSize(logical);
        if (short_ > slack && spare >= short_)
            found << QString("%1: column \"%2\" of %3 cuts its cells by %4 px while \"%5\" "
                             "has %6 px to spare")
                         .arg(where,
                              header->model()->headerData(logical, Qt::Horizontal).toString(), name)
                         .arg(short_)
                         .arg(header->model()->headerData(last, Qt::Horizontal).toString())
                         .arg(spare);
    }
}

void CheckShownWidgets(QWidget& window, const QString& where, std::set<QString>& seen,
                       QStringList& found)
{
    const auto add = [&](const QString& line) {
        if (seen.insert(line).second)
            found << line;
    };
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window) || widget->isWindow())
            continue;
        const int needed = NeededWidth(*widget);
        if (widget->width() < needed)
            add(QString("%1: %2 \"%3\" (%4 of %5 px)")
                    .arg(where, WidgetName(*widget), ShownText(*widget))
                    .arg(widget->width())
                    .arg(needed));
        const int neededHeight = NeededHeight(*widget);
        if (widget->height() < neededHeight)
            add(QString("%1: %2 \"%3\" cut from below (%4 of %5 px high)")
                    .arg(where, WidgetName(*widget), ShownText(*widget))
                    .arg(widget->height())
                    .arg(neededHeight));
        // A text pane without a scroll bar shows its whole text.
        if (auto* pane = qobject_cast<QTextEdit*>(widget);
            pane != nullptr && pane->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff &&
            !pane->toPlainText().isEmpty()) {
            const int textHeight = static_cast<int>(pane->document()->size().height());
            if (pane->viewport()->height() < textHeight)
                add(QString("%1: %2 \"%3\" cut from below (%4 of %5 px high)")
                        .arg(where, WidgetName(*widget), pane->toPlainText().left(40))
                        .arg(pane->viewport()->height())
                        .arg(textHeight));
        }
        const QRect place = widget->geometry();
        const QWidget* holder = widget->parentWidget();
        if (!place.isEmpty() && !holder->rect().contains(place) && !Scrolled(*widget, window))
            add(QString("%1: %2 lies outside %3 (%4,%5 %6x%7 in %8x%9)")
                    .arg(where, WidgetName(*widget), WidgetName(*holder))
                    .arg(place.x())
                    .arg(place.y())
                    .arg(place.width())
                    .arg(place.height())
                    .arg(holder->width())
                    .arg(holder->height()));
        // A short list of choices shows every one of them.
        if (auto* choices = qobject_cast<QListView*>(widget);
            choices != nullptr && choices->model() != nullptr &&
            choices->model()->rowCount(choices->rootIndex()) <= ShortListRows &&
            choices->verticalScrollBar()->maximum() > 0)
            add(QString("%1: %2 shows part of its %3 items")
                    .arg(where, WidgetName(*widget))
                    .arg(choices->model()->rowCount(choices->rootIndex())));
        if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            QStringList lines;
            CutCaptions(*view, where, lines);
            CheckColumns(*view, where, lines);
            for (const QString& line : lines)
                add(line);
        }
    }
}

// The window lies wholly on its screen and, unless the screen's edge holds
// it back, centred on the window that owns it.
void CheckPlace(const QWidget& window, const QString& where, QStringList& found)
{
    const QRect frame = window.frameGeometry();
    const QRect screen = window.screen()->availableGeometry();
    if (!screen.contains(frame)) {
        found << QString("%1: off the screen (%2,%3 %4x%5 on %6x%7)")
                     .arg(where)
                     .arg(frame.x())
                     .arg(frame.y())
                     .arg(frame.width())
                     .arg(frame.height())
                     .arg(screen.width())
                     .arg(screen.height());
        return;
    }
    // A pop-up opens at the control it belongs to.
    const QWidget* owner = PlacementOwner(window.parentWidget());
    if (owner == nullptr || owner == &window || window.windowType() == Qt::Popup)
        return;
    const QPoint off = frame.center() - owner->frameGeometry().center();
    const int slack = 2;
    const bool heldX = frame.left() == screen.left() || frame.right() == screen.right();
    const bool heldY = frame.top() == screen.top() || frame.bottom() == screen.bottom();
    if ((std::abs(off.x()) > slack && !heldX) || (std::abs(off.y()) > slack && !heldY))
        found << QString("%1: %2 px right and %3 px down of the centre of %4")
                     .arg(where)
                     .arg(off.x())
                     .arg(off.y())
                     .arg(WidgetName(*owner));
}

// A plain text field the user types words into (derived classes have keys
// of their own; read-only fields take no typing).
bool TakesAutotexts(const QWidget& field)
{
    const QString kind = field.metaObject()->className();
    if (kind == "QLineEdit") {
        const auto& line = static_cast<const QLineEdit&>(field);
        return !line.isReadOnly() && line.validator() == nullptr && line.inputMask().isEmpty() &&
               qobject_cast<QComboBox*>(field.parentWidget()) == nullptr &&
               qobject_cast<QAbstractSpinBox*>(field.parentWidget()) == nullptr;
    }
    if (kind == "QComboBox")
        return static_cast<const QComboBox&>(field).isEditable();
    if (kind == "QTextEdit")
        return !static_cast<const QTextEdit&>(field).isReadOnly();
    if (kind == "QPlainTextEdit")
        return !static_cast<const QPlainTextEdit&>(field).isReadOnly();
    return false;
}

// Types a shortcut into the field and presses F3.
bool ExpandsAutotext(QWidget& field)
{
    QString text;
    if (auto* combo = qobject_cast<QComboBox*>(&field)) {
        combo->setEditText("qzx");
        combo->lineEdit()->end(false);
        QTest::keyClick(combo, Qt::Key_F3);
        text = combo->currentText();
    } else if (auto* line = qobject_cast<QLineEdit*>(&field)) {
        line->setText("qzx");
        line->end(false);
        QTest::keyClick(line, Qt::Key_F3);
        text = line->text();
    } else if (auto* rich = qobject_cast<QTextEdit*>(&field)) {
        rich->setPlainText("qzx");
        rich->moveCursor(QTextCursor::End);
        QTest::keyClick(rich->viewport(), Qt::Key_F3);
        text = rich->toPlainText();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(&field)) {
        plain->setPlainText("qzx");
        plain->moveCursor(QTextCursor::End);
        QTest::keyClick(plain->viewport(), Qt::Key_F3);
        text = plain->toPlainText();
    }
    return text == "Expanded";
}

// The shown widgets of every page of the window's tab controls, and of its
// stacked pages (the main window's person and family pages, a wizard's
// steps) with their own tab controls: pages show one at a time.
// pictures: a folder for a picture of every tab page, or empty.
void CheckEveryPage(QWidget& window, const QString& where, std::set<QString>& seen,
                    QStringList& found, const QString& pictures)
{
    const auto checkTabs = [&] {
        CheckShownWidgets(window, where, seen, found);
        for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
            if (!tabs->isVisibleTo(&window))
                continue;
            const int shown = tabs->currentIndex();
            for (int page = 0; page < tabs->count(); ++page) {
                tabs->setCurrentIndex(page);
                QCoreApplication::processEvents();
                CheckShownWidgets(window, where, seen, found);
                if (!pictures.isEmpty())
                    window.grab().save(QString("%1/%2-%3.png")
                                           .arg(pictures, where, tabs->widget(page)->objectName()));
            }
            tabs->setCurrentIndex(shown);
        }
    };
    checkTabs();
    for (QStackedWidget* stack : window.findChildren<QStackedWidget*>()) {
        if (!stack->isVisibleTo(&window) || qobject_cast<QTabWidget*>(stack->parentWidget()))
            continue;
        const int shown = stack->currentIndex();
        for (int page = 0; page < stack->count(); ++page) {
            stack->setCurrentIndex(page);
            QCoreApplication::processEvents();
            checkTabs();
        }
        stack->setCurrentIndex(shown);
    }
}

// The search window with the results of a search for text.
void FillSearch(QWidget& window, const QString& text)
{
    window.findChild<QComboBox*>("WithComboBox")->setEditText(text);
    window.findChild<QPushButton*>("NewSearchButton")->click();
    auto* results = window.findChild<QAbstractItemView*>("ResultsListView");
    if (results->model()->rowCount() > 0)
        results->setCurrentIndex(results->model()->index(0, 0));
}

// Merge People with the two people of the most facts chosen, every row of
// the reference's lists ticked.
void FillMerge(QWidget& window, const Database& db)
{
    std::vector<std::pair<size_t, RecordId>> people;
    for (const auto& [id, person] : db.Store().People)
        people.emplace_back(db.Store().PersonalFacts.Count(id), id);
    std::sort(people.rbegin(), people.rend());
    auto& merge = static_cast<TPersonMergeDlg&>(window);
    RecordId next = people.at(0).second;
    merge.PickPerson = [&next](int) { return next; };
    merge.RefSelectBtnClick();
    next = people.at(1).second;
    merge.DupSelectBtnClick();
    merge.PickPerson = {};
}

} // namespace

class WindowFieldsTest : public QObject
{
    Q_OBJECT

  private:
    fs::path home_;

  private slots:
    void init() { home_ = UseTempHome("kestrin-fields"); }
    void cleanup()
    {
        SetWindowMadeHandler({});
        fs::remove_all(home_);
    }

    void everyTextFieldExpandsAutotexts()
    {
        Database db;
        const fs::path file = home_ / "sample.kvx";
        fs::copy_file(ShippedSampleFile(), file);
        TKestrinForm owner(db, {file.string()}, QuietHooks());
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QVERIFY(db.CurrentPersonId() != 0);
        WindowFactory& factory = owner.Windows();
        AutotextList autotexts;
        autotexts.Append("QZX", "Expanded");
        QStringList found;
        for (const RegisteredWindow& registered : RegisteredWindows()) {
            QWidget& window = registered.Make(factory);
            if (&window == &owner)
                continue;
            window.show();
            QCoreApplication::processEvents();
            InstallAutotexts(&autotexts, [] {});
            for (QWidget* field : window.findChildren<QWidget*>()) {
                if (!TakesAutotexts(*field) || !field->isVisibleTo(&window) || !field->isEnabled())
                    continue;
                if (!ExpandsAutotext(*field))
                    found << QString("%1.%2").arg(registered.ClassName, field->objectName());
            }
            UninstallAutotexts(&autotexts);
            window.hide();
        }
        factory.CloseAll();
        // Fields that take numbers, and the fields that define an autotext
        // (F3 there would replace the shortcut being defined).
        const QStringList exceptions = {
            "TAutotextEditDlg.ShortcutEdit", "TAutotextEditDlg.AutotextEdit",
            "TAuditRptDialog.YngmarEdit",    "TAuditRptDialog.OldmarEdit",
            "TAuditRptDialog.AgedifEdit",    "TAuditRptDialog.YngmumEdit",
            "TAuditRptDialog.OldmumEdit",    "TAuditRptDialog.FecmumEdit",
            "TAuditRptDialog.YngdadEdit",    "TAuditRptDialog.OlddadEdit",
            "TAuditRptDialog.FecdadEdit",    "TAuditRptDialog.CbspanEdit",
            "TAuditRptDialog.LtekidEdit",    "TAuditRptDialog.WedderEdit",
            "TAuditRptDialog.OldageEdit",    "TAuditRptDialog.VntlatEdit",
            "TDuplicatesDlg.LimitIDEdit",    "TTimeLineDlg.StartYearEdit",
            "TTimeLineDlg.EndYearEdit"};
        for (const QString& exception : exceptions)
            found.removeAll(exception);
        QVERIFY2(found.isEmpty(), qPrintable("without autotexts: " + found.join(", ")));
    }

    void noRegisteredWindowCutsItsTexts()
    {
        // ctest runs it on a real X server when it can, at two font sizes.
        if (QGuiApplication::platformName() == "offscreen" &&
            qEnvironmentVariableIsSet("KESTRIN_LAYOUT_ON_X"))
            QSKIP("checked on X by ui_window_layout_x11_*");
        // Windows are shown as the program shows them, in the font of a
        // Debian desktop (QT_FONT_DPI makes it a step larger).
        InstallScreenKeeper(*qApp);
        QApplication::setFont(QFont("DejaVu Sans", 9));
        Database db;
        const fs::path file = home_ / "sample.kvx";
        fs::copy_file(ShippedSampleFile(), file);
        TKestrinForm owner(db, {file.string()}, QuietHooks());
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QVERIFY(db.CurrentPersonId() != 0);
        WindowFactory& factory = owner.Windows();
        // With KESTRIN_SCREENSHOTS naming a folder, a picture of every
        // window as checked is written there.
        const QString pictures = qEnvironmentVariable("KESTRIN_SCREENSHOTS");
        if (!pictures.isEmpty())
            QDir().mkpath(pictures);
        const std::map<QString, std::function<void(QWidget&)>> fill = {
            {"TFindDlg", [](QWidget& window) { FillSearch(window, "Smith"); }},
            {"TPersonMergeDlg", [&db](QWidget& window) { FillMerge(window, db); }},
        };
        QStringList found;
        for (const RegisteredWindow& registered : RegisteredWindows()) {
            // The main window is checked as it is, with its person and
            // family pages.
            QWidget& window = registered.Make(factory);
            window.show();
            QCoreApplication::processEvents();
            if (const auto filler = fill.find(registered.ClassName); filler != fill.end()) {
                filler->second(window);
                QCoreApplication::processEvents();
            }
            std::set<QString> seen;
            // The offscreen platform's screen (800 by 800) is no desktop's.
            if (QGuiApplication::platformName() != "offscreen")
                CheckPlace(window, registered.ClassName, found);
            CheckEveryPage(window, registered.ClassName, seen, found, pictures);
            if (!pictures.isEmpty())
                window.grab().save(pictures + "/" + registered.ClassName + ".png");
            if (&window != &owner)
                window.hide();
        }
        factory.CloseAll();
        for (const QString& line : found)
            qInfo().noquote() << line;
        QVERIFY2(found.isEmpty(), qPrintable("\n" + found.join("\n")));
    }
};

KESTRIN_QTEST_MAIN(WindowFieldsTest)
#include "window_fields_test.moc"

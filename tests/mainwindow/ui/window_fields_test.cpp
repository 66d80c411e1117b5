// Every registered window, opened at its default size on the sample database
// with a fixed font, has room for the whole text of each label, button, check
// box and column caption it shows; a clipped caption is listed by window and
// widget so it can be found in the form. Every text field the user types
// words into expands autotexts with F3.

#include "dialogs/autotext.h"
#include "dialogs/ui/autotext_hook.h"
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
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <filesystem>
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

// The captions of a list's columns that are narrower than their text; the
// last column is stretched or scrolled, so only a caption cut short counts.
void CutCaptions(const QAbstractItemView& view, const QString& where, QStringList& found)
{
    const auto* table = view.findChild<QHeaderView*>();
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

void CheckShownWidgets(QWidget& window, const QString& where, std::set<QString>& seen,
                       QStringList& found)
{
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window))
            continue;
        QString line;
        const int needed = NeededWidth(*widget);
        if (widget->width() < needed) {
            const QString text =
                qobject_cast<QLabel*>(widget)      ? qobject_cast<QLabel*>(widget)->text()
                : qobject_cast<QComboBox*>(widget) ? qobject_cast<QComboBox*>(widget)->currentText()
                                                   : qobject_cast<QAbstractButton*>(widget)->text();
            line = QString("%1: %2 \"%3\" (%4 of %5 px)")
                       .arg(where, WidgetName(*widget), text)
                       .arg(widget->width())
                       .arg(needed);
        }
        if (!line.isEmpty() && seen.insert(line).second)
            found << line;
        if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            QStringList captions;
            CutCaptions(*view, where, captions);
            for (const QString& caption : captions)
                if (seen.insert(caption).second)
                    found << caption;
        }
    }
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
void CheckEveryPage(QWidget& window, const QString& where, std::set<QString>& seen,
                    QStringList& found)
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
        // Windows are shown as the program shows them.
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
        QStringList found;
        for (const RegisteredWindow& registered : RegisteredWindows()) {
            // The main window is checked as it is, with its person and
            // family pages.
            QWidget& window = registered.Make(factory);
            window.show();
            QCoreApplication::processEvents();
            std::set<QString> seen;
            CheckEveryPage(window, registered.ClassName, seen, found);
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

// The main window's keys: the Alt keys of the page buttons (before the menus
// see them), the keys the window handles before its controls, and the key
// hook of the page fields.

#include "dialogs/ui/autotext_hook.h"
#include "dialogs/ui/hint_dlg.h"
#include "dialogs/ui/preferences_dlg.h"
#include "mainwindow/kestrin_form_logic.h"
#include "mainwindow/preferences_copy.h"
#include "mainwindow/ui/family_page.h"
#include "mainwindow/ui/history_commands.h"
#include "mainwindow/ui/kestrin_form.h"
#include "mainwindow/ui/language_commands.h"
#include "mainwindow/ui/person_page.h"
#include "model/display_names.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace kestrin {

namespace {

constexpr Qt::KeyboardModifiers Modifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

Qt::KeyboardModifiers HeldModifiers(const QKeyEvent& key)
{
    return key.modifiers() & Modifiers;
}

} // namespace

// Sees the keys of every widget of the main window before the widget does
// (and, for the Alt keys it takes, before the menus' shortcuts).
class MainWindowKeys final : public QObject
{
  public:
    explicit MainWindowKeys(TKestrinForm& form) : QObject(&form), form_(form)
    {
        qApp->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) ||
            !watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != &form_)
            return false;
        auto& key = static_cast<QKeyEvent&>(*event);
        if (type == QEvent::ShortcutOverride) {
            // Keeps the key from the menus' shortcuts: it comes back as a
            // key press.
            if (!form_.IsFormShortCut(key))
                return false;
            event->accept();
            return true;
        }
        return form_.FormShortCut(key) || form_.FormKeyDown(key);
    }

  private:
    TKestrinForm& form_;
};

void TKestrinForm::ConnectKeyboard()
{
    keyboard_ = new MainWindowKeys(*this);
    for (const char* name : {"SurnameLUCombo", "GivenNameEdit", "FamiliarNameEdit", "TitleEdit",
                             "SuffixEdit", "P_UserIDEdit"})
        EnableAutotext(PersonControl<QWidget>(name));
    EnableAutotext(FamilyControl<QWidget>("F_UserIDEdit"));
    // The autotexts live in the Preferences dialog: it is made now, so that
    // F3 works from the start. Ctrl+F3 shows it with the options in use; what
    // the Preferences command does after the dialog does not happen.
    auto& preferences = Windows().Get<TPreferencesDlg>();
    InstallAutotexts(&preferences.Autotexts, [this, &preferences] {
        if (preferences.isVisible())
            return;
        preferences.Options = PreferencesOptionsOf(state_);
        preferences.Options.NoHints = Windows().Get<THintDlg>().NoShowCheckBox()->isChecked();
        preferences.PageIndex = AutotextsPage;
        preferences.exec();
    });
}

bool TKestrinForm::IsFormShortCut(const QKeyEvent& key) const
{
    if (HeldModifiers(key) != Qt::AltModifier)
        return false;
    switch (key.key()) {
    case Qt::Key_N:
    case Qt::Key_S:
    case Qt::Key_Equal:
        return tag_ == PersonPageTag || tag_ == FamilyPageTag;
    case Qt::Key_X:
        return tag_ == FamilyPageTag;
    default:
        return false;
    }
}

bool TKestrinForm::FormShortCut(const QKeyEvent& key)
{
    if (!IsFormShortCut(key))
        return false;
    const bool person = tag_ == PersonPageTag;
    const char* name = nullptr;
    switch (key.key()) {
    case Qt::Key_N:
        name = person ? "P_NoteSpeedButton" : "F_NoteSpeedButton";
        break;
    case Qt::Key_S:
        name = person ? "P_SourceSpeedButton" : "F_SourceSpeedButton";
        break;
    case Qt::Key_Equal:
        name = person ? "NumPersonSpeedButton" : "NumFamilySpeedButton";
        break;
    default:
        name = "F_ExchangeSpeedButton";
        break;
    }
    // The key is taken also when the button is disabled.
    auto* button =
        person ? PersonControl<QAbstractButton>(name) : FamilyControl<QAbstractButton>(name);
    if (button != nullptr && button->isEnabled())
        button->click();
    return true;
}

void TKestrinForm::RunPageButton(const char* name)
{
    QWidget* page = tag_ == PersonPageTag ? PersonWidget() : FamilyWidget();
    if (auto* button = page->findChild<QAbstractButton*>(QLatin1String(name)))
        emit button->clicked(false);
}

bool TKestrinForm::FormKeyDown(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers held = HeldModifiers(key);
    const int code = key.key();
    const auto enabled = [this](const char* action) {
        const QAction* item = ActionNamed(QLatin1String(action));
        return item != nullptr && item->isEnabled();
    };
    if (code == Qt::Key_F12 &&
        held == (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) {
        language_->TranslationAssistantKey();
        return true;
    }
    if (code == Qt::Key_F2 && held == Qt::ShiftModifier) {
        if (enabled("NavBackToolButton"))
            history_->NavBackToolButtonClick(); // Shift is down: to the first entry
        return true;
    }
    if (code == Qt::Key_F4 && held == Qt::ShiftModifier) {
        if (enabled("NavFwdToolButton"))
            history_->NavFwdToolButtonClick(); // to the last entry
        return true;
    }
    if (held == Qt::NoModifier &&
        (code == Qt::Key_F8 || code == Qt::Key_F11 || code == Qt::Key_F12)) {
        // Reached only when the menu item is disabled; the page button
        // decides.
        const char* button = code == Qt::Key_F8    ? "CloseRelSpeedButton"
                             : code == Qt::Key_F11 ? "AncestorsSpeedButton"
                                                   : "DescendantsSpeedButton";
        if (auto* pageButton = PersonControl<QAbstractButton>(button); pageButton->isEnabled())
            pageButton->click();
        return true;
    }
    if ((held & Qt::AltModifier) == 0 || (held & Qt::MetaModifier) != 0 ||
        (tag_ != PersonPageTag && tag_ != FamilyPageTag))
        return false;
    const bool shift = (held & Qt::ShiftModifier) != 0;
    const bool person = tag_ == PersonPageTag;
    switch (code) {
    case Qt::Key_Left:
        if (person)
            RunPageButton(shift ? "FirstPersonSpeedButton" : "PrevPersonSpeedButton");
        else
            RunPageButton(shift ? "FirstFamilySpeedButton" : "PrevFamilySpeedButton");
        return true;
    case Qt::Key_Right:
        if (person)
            RunPageButton(shift ? "LastPersonSpeedButton" : "NextPersonSpeedButton");
        else
            RunPageButton(shift ? "LastFamilySpeedButton" : "NextFamilySpeedButton");
        return true;
    case Qt::Key_Down:
        if (shift)
            return false;
        history_->BookmarkToolButtonClick();
        return true;
    default:
        return false;
    }
}

} // namespace kestrin

/*
 * Binds the form's controls to a WebSettings value and keeps the two in step. The constructor
 * fills the control tables, connects signals from them, sets defaults and then reads the settings
 * file. ShowWebSettings pushes working_ into the controls; the click and change handlers write
 * single values back, and OKBtnClick copies the result to committed_ and saves it. Colour panels
 * reach PanelClick by mouse through eventFilter and by Alt key through FormShortCut. The window
 * position has its own path: PlaceWindow reads it and FormDestroy writes it.
 */
#include "web/ui/web_template_dlg.h"

#include "model/database.h"
#include "model/file_dialogs.h"
#include "model/file_utils.h"
#include "model/ini_file.h"
#include "model/message_box.h"
#include "model/ui/font_text_measurer.h"
#include "model/ui/screen_clamp.h"
#include "model/ui/window_made.h"
#include "model/ui/window_placement.h"
#include "text/text_tables.h"
#include "ui_web_template_dlg.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFont>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcut>

namespace kestrin {

namespace {

// Takes red from the lowest byte, then green, then blue: 0x00FF8040 gives red 0x40, green 0x80 and
// blue 0xFF. Bits above the lower 24 are ignored.
QColor ToQColor(int32_t colour)
{
    const auto value = static_cast<uint32_t>(colour);
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The inverse of ToQColor. Red 1, green 2 and blue 3 give 0x030201, which is 197121. Alpha is
// dropped and the top byte stays zero, so the result is never negative.
int32_t FromQColor(const QColor& colour)
{
    return static_cast<int32_t>(static_cast<uint32_t>(colour.red()) |
                                (static_cast<uint32_t>(colour.green()) << 8) |
                                (static_cast<uint32_t>(colour.blue()) << 16));
}

// A caption with its mnemonic mark taken out: the window handles the Alt
// keys itself.
QString WithoutMnemonic(const std::string& caption)
{
    // Every '&' goes, not just the first, so "&Key" becomes "Key".
    QString text = QString::fromStdString(caption);
    text.remove(QLatin1Char('&'));
    return text;
}

constexpr std::string_view TemplateDialogTitle = "Select HTML Template";
constexpr std::string_view TemplateDialogFilter =
    "HTML template files (*.htm, *.html)|*.htm;*.html|All files (*.*)|*.*";

} // namespace

// The order matters: the widgets must exist before the tables point at them, the tables must be
// full before ConnectControls walks them, and the defaults must stand before the file is read over
// them. The database is used only to get its services.
TWebTemplateDlg::TWebTemplateDlg(Database& database, QWidget* parent, WebSetupHooks hooks)
    : QDialog(parent), ui(std::make_unique<Ui::TWebTemplateDlg>()), services_(database.Services()),
      hooks_(std::move(hooks))
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // A default is put in only where the caller gave no hook, so PanelClick and
    // OutDirSelectButtonClick can call the hooks without testing them.
    if (!hooks_.PickColour) {
        hooks_.PickColour = [this](int32_t colour) -> std::optional<int32_t> {
            int index = 0;
            // The custom colour slots belong to QColorDialog as a whole, not to one dialog, so
            // they are set again before each opening. Each entry must hold at least six
            // characters, read as the digits after "#".
            for (const std::string_view custom : WebCustomColours)
                QColorDialog::setCustomColor(
                    index++, QColor(QLatin1String("#") + QLatin1String(custom.data(), 6)));
            const QColor chosen = QColorDialog::getColor(ToQColor(colour), this);
            // QColorDialog hands back an invalid colour when the user cancels.
            if (!chosen.isValid())
                return std::nullopt;
            return FromQColor(chosen);
        };
    }
    if (!hooks_.PickFolder) {
        hooks_.PickFolder = [this](const std::string& start) -> std::optional<std::string> {
            const QString chosen =
                QFileDialog::getExistingDirectory(this, QString(), QString::fromStdString(start));
            if (chosen.isEmpty())
                return std::nullopt;
            return chosen.toStdString();
        };
    }
    // The rows must stand in the order of WebTemplate: a row's index is cast to that type for
    // BrowseClick and also picks the path in working_.Templates.
    templates_ = {{
        {ui->PersPageTemplateEdit, ui->PersPageBrowseButton},
        {ui->NameIndexPageTemplateEdit, ui->NameIndexPageBrowseButton},
        {ui->NameLetterPageTemplateEdit, ui->NameLetterPageBrowseButton},
        {ui->NamePeopleListTemplateEdit, ui->NamePeopleListBrowseButton},
        {ui->NoteIndexPageTemplateEdit, ui->NoteIndexPageBrowseButton},
        {ui->NotePageTemplateEdit, ui->NotePageBrowseButton},
        {ui->SourcePageTemplateEdit, ui->SourcePageBrowseButton},
        {ui->AlbumIndexPageTemplateEdit, ui->AlbumIndexPageBrowseButton},
        {ui->AlbumPersPageTemplateEdit, ui->AlbumPersPageBrowseButton},
        {ui->AlbumFamPageTemplateEdit, ui->AlbumFamPageBrowseButton},
        {ui->StatsPageTemplateEdit, ui->StatsPageBrowseButton},
    }};
    // Each box is tied to one option bit. ShowWebSettings, the click handler and ApplySwitchRules
    // all work from this table, so a new switch needs only a row here unless it has further
    // effects, as the style sheet box has.
    switches_ = {
        {ui->UseDefaultPersTemplate, web_options::BuiltInPerson},
        {ui->UseDefaultNamesTemplate, web_options::BuiltInNames},
        {ui->UseDefaultNoteTemplate, web_options::BuiltInEvidence},
        {ui->UseDefaultAlbumTemplate, web_options::BuiltInAlbums},
        {ui->UseDefaultStatsTemplate, web_options::BuiltInStatistics},
        {ui->MakePeopleListCheckBox, web_options::MakePeopleList},
        {ui->MakeGendexCheckBox, web_options::MakeGendex},
        {ui->CSS_CheckBox, web_options::WriteStyleSheet},
    };
    ConnectControls();

    // Start-up: defaults, then what the settings file holds.
    ui->PageControl1->setCurrentWidget(ui->PersonalTab);
    // The filter is set before the list is read, so the default font is chosen among the families
    // the box really offers. A font signal raised here may write to working_, which
    // ReadWebSettings then overwrites.
    ui->FontComboBox1->setFontFilters(QFontComboBox::ScalableFonts);
    std::vector<std::string> fonts;
    for (int i = 0; i < ui->FontComboBox1->count(); ++i)
        fonts.push_back(ui->FontComboBox1->itemText(i).toStdString());
    // The defaults go into committed_ because ReadWebSettings starts from it: whatever the file
    // lacks, the font included, keeps the value set here.
    committed_ = DefaultWebSettings();
    // The family the desktop gives for "sans-serif" (fontconfig's choice).
    QFont sans(QStringLiteral("Sans Serif"));
    sans.setStyleHint(QFont::SansSerif);
    committed_.Style.Font = ChooseDefaultWebFont(fonts, QFontInfo(sans).family().toStdString());
    ReadWebSettings();
    ShowWebSettings();
    PlaceWindow();
    WindowMade(*this);
}

// Stores the position unless FormDestroy has already run. The members are still alive while this
// body runs.
TWebTemplateDlg::~TWebTemplateDlg()
{
    FormDestroy();
}

// Called once, after templates_ and switches_ are filled. The lambdas copy their index or table
// row, so they don't depend on the loop variables.
void TWebTemplateDlg::ConnectControls()
{
    for (size_t kind = 0; kind < templates_.size(); ++kind) {
        connect(templates_[kind].Browse, &QPushButton::clicked, this,
                [this, kind] { BrowseClick(static_cast<WebTemplate>(kind)); });
    }
    for (const SwitchControls& control : switches_) {
        connect(control.Box, &QCheckBox::clicked, this, [this, control] {
            // Only this box's bit changes; the other options in the word stay as they are.
            working_.Style.Options =
                WithOption(working_.Style.Options, control.Bit, control.Box->isChecked());
            // The style sheet box also governs the font and colour controls, which
            // ApplySwitchRules does not touch.
            if (control.Bit == web_options::WriteStyleSheet)
                CSS_CheckBoxClick();
            ApplySwitchRules();
        });
    }
    // Both buttons share one handler. It reads the state of the html button alone, so it doesn't
    // matter which of the two was clicked.
    connect(ui->WebExtnHtmRadio, &QRadioButton::clicked, this,
            &TWebTemplateDlg::WebExtnRadioGroupClick);
    connect(ui->WebExtnHtmlRadio, &QRadioButton::clicked, this,
            &TWebTemplateDlg::WebExtnRadioGroupClick);
    // Unlike clicked, this signal is also raised when code changes the selection, so updating_
    // keeps ShowWebSettings from being taken for a choice by the user.
    connect(ui->FontComboBox1, &QFontComboBox::currentFontChanged, this, [this] {
        if (!updating_)
            FontComboBox1Change();
    });
    connect(ui->OutDirSelectButton, &QPushButton::clicked, this,
            &TWebTemplateDlg::OutDirSelectButtonClick);
    connect(ui->OKBtn, &QPushButton::clicked, this, &TWebTemplateDlg::OKBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // A QLabel has no clicked signal, so presses and releases are caught in eventFilter.
    for (const WebPanel panel : {WebPanel::Key, WebPanel::Hilite, WebPanel::OddRow, WebPanel::Bar})
        Panel(panel)->installEventFilter(this);
    for (const char letter : {'S', 'R', 'B', 'O'}) {
        // Qt's key codes for letters equal the ASCII capitals, so the list must hold capitals for
        // this cast to work. The window owns the shortcut as its parent.
        auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key(letter)), this);
        connect(shortcut, &QShortcut::activated, this, [this, letter] { FormShortCut(letter); });
    }
}

// A stored position wins; without one the window is centred on its parent, or stays where it is
// when it has no parent. Either way the result is clamped to the screen.
void TWebTemplateDlg::PlaceWindow()
{
    const IniFile file = OpenSettingsFile();
    const QWidget* owner = parentWidget();
    const int left = file.ReadInteger(
        WebSettingsSection, "Left",
        owner != nullptr ? WebSetupCentredPosition(owner->x(), owner->width(), width()) : x());
    const int top = file.ReadInteger(
        WebSettingsSection, "Top",
        owner != nullptr ? WebSetupCentredPosition(owner->y(), owner->height(), height()) : y());
    move(ClampLeftToScreen(left), ClampTopToScreen(top));
    // "Left" stands for both values here, since FormDestroy writes the two together.
    if (!file.ValueExists(WebSettingsSection, "Left"))
        CentreWhenShown(*this);
}

void TWebTemplateDlg::FormDestroy()
{
    // The destructor calls this too, so the position is written at most once. The flag is set
    // before the file is opened, so a failed load is not tried again.
    if (destroyed_)
        return;
    destroyed_ = true;
    IniFile file = OpenSettingsFile();
    // A settings file that could not be loaded is left untouched.
    if (file.Status() == IniFile::LoadStatus::Failed)
        return;
    file.WriteInteger(WebSettingsSection, "Left", x());
    file.WriteInteger(WebSettingsSection, "Top", y());
    UpdateSettingsFile(file); // a position that cannot be kept is no loss
}

void TWebTemplateDlg::ReadWebSettings()
{
    // What the file lacks comes from the committed values, not from a
    // cancelled change.
    working_ = committed_;
    LoadWebSettings(working_);
    // committed_ follows the file, so Committed() can change merely because the window was shown.
    committed_ = working_;
}

// Fills every control from working_. The boxes are set first because CSS_CheckBoxClick and
// ApplySwitchRules read the boxes, not the option word.
void TWebTemplateDlg::ShowWebSettings()
{
    updating_ = true;
    const uint32_t options = working_.Style.Options;
    for (const SwitchControls& control : switches_)
        control.Box->setChecked((options & control.Bit) != 0);
    ui->WebExtnHtmlRadio->setChecked(working_.Option(web_options::HtmlExtension));
    ui->WebExtnHtmRadio->setChecked(!working_.Option(web_options::HtmlExtension));
    // setChecked does not raise clicked, so the rules that depend on the boxes have to be run by
    // hand.
    CSS_CheckBoxClick();
    ApplySwitchRules();
    ShowPath(ui->OutDirEdit, working_.OutDirectory);
    for (size_t kind = 0; kind < templates_.size(); ++kind)
        ShowPath(templates_[kind].Edit, working_.Templates[kind]);
    ColourPanels();
    const int index = ui->FontComboBox1->findText(QString::fromStdString(working_.Style.Font),
                                                  Qt::MatchExactly | Qt::MatchCaseSensitive);
    // When the stored font is not in the list, the box keeps its present entry and working_ keeps
    // the stored name, which OK then saves unchanged.
    if (index >= 0)
        ui->FontComboBox1->setCurrentIndex(index);
    const QFont font(QString::fromStdString(working_.Style.Font));
    ui->KeyColourPanel->setFont(font);
    ui->HilitePanel->setFont(font);
    updating_ = false;
    // Comes after setFont, because the captions are measured in the panels' own font.
    FitPanelCaptions();
}

// The field shows a path cut to fit, and the tooltip the whole of it. The field is never read
// back; the full path lives in working_. A field 200 pixels wide leaves 192 for the text.
void TWebTemplateDlg::ShowPath(QLineEdit* edit, const std::string& path)
{
    const FontTextMeasurer measurer(edit->fontMetrics());
    edit->setText(QString::fromStdString(FitTextToWidth(path, measurer, edit->width() - 8, true)));
    edit->setToolTip(QString::fromStdString(path));
}

// A ticked switch disables the path fields and browse buttons of the templates it covers. Their
// paths stay in working_ and are usable again once the box is cleared. A switch for which
// TemplatesOfSwitch gives nothing changes nothing here.
void TWebTemplateDlg::ApplySwitchRules()
{
    for (const SwitchControls& control : switches_) {
        for (const WebTemplate kind : TemplatesOfSwitch(control.Bit)) {
            const bool enabled = !control.Box->isChecked();
            templates_[static_cast<size_t>(kind)].Edit->setEnabled(enabled);
            templates_[static_cast<size_t>(kind)].Browse->setEnabled(enabled);
        }
    }
}

void TWebTemplateDlg::CSS_CheckBoxClick()
{
    const bool on = ui->CSS_CheckBox->isChecked();
    ui->FontComboBox1->setEnabled(on);
    // A combo box that cannot be changed shows its choice greyed on the
    // window's grey, and keeps it.
    ui->FontComboBox1->setStyleSheet(on ? QString()
                                        : QStringLiteral("QComboBox { color: gray; "
                                                         "background-color: #EAE9E8; }"));
    // The casts give the list one element type, as the controls are of different widget classes.
    for (QWidget* control :
         {static_cast<QWidget*>(ui->KeyColourPanel), static_cast<QWidget*>(ui->HilitePanel),
          static_cast<QWidget*>(ui->OddRowLabel), static_cast<QWidget*>(ui->OddRowPanel),
          static_cast<QWidget*>(ui->BarColourLabel), static_cast<QWidget*>(ui->BarPanel)}) {
        control->setEnabled(on);
    }
}

void TWebTemplateDlg::WebExtnRadioGroupClick()
{
    working_.Style.Options = WithOption(working_.Style.Options, web_options::HtmlExtension,
                                        ui->WebExtnHtmlRadio->isChecked());
}

// The two caption panels double as font samples, so they change at once; committed_ waits for OK.
void TWebTemplateDlg::FontComboBox1Change()
{
    working_.Style.Font = ui->FontComboBox1->currentText().toStdString();
    const QFont font(ui->FontComboBox1->currentText());
    ui->KeyColourPanel->setFont(font);
    ui->HilitePanel->setFont(font);
    FitPanelCaptions();
}

// Measures the full caption each time, not the text now shown, so a panel that had to use the
// short caption gets the full one back when a narrower font is chosen.
void TWebTemplateDlg::FitPanelCaptions()
{
    const std::pair<QLabel*, std::pair<const char*, const char*>> captions[] = {
        {ui->KeyColourPanel, {"MSG_SECTION_KEY", "MSG_SECTION_KEY_SHORT"}},
        {ui->HilitePanel, {"MSG_RECORD_KEY", "MSG_RECORD_KEY_SHORT"}},
    };
    for (const auto& [panel, keys] : captions) {
        const QString full = WithoutMnemonic(GetMsgStr(keys.first));
        const int width = QFontMetrics(panel->font()).horizontalAdvance(full);
        panel->setText(UseShortPanelCaption(width, panel->width())
                           ? WithoutMnemonic(GetMsgStr(keys.second))
                           : full);
    }
}

// Gives null only for None; the loops in this class pass the four real panels.
QLabel* TWebTemplateDlg::Panel(WebPanel panel) const
{
    switch (panel) {
    case WebPanel::Key:
        return ui->KeyColourPanel;
    case WebPanel::Hilite:
        return ui->HilitePanel;
    case WebPanel::OddRow:
        return ui->OddRowPanel;
    case WebPanel::Bar:
        return ui->BarPanel;
    case WebPanel::None:
        break;
    }
    return nullptr;
}

// Returns a reference into working_, so assigning to it changes the setting. None would fall to
// the key colour, which is why PanelClick turns it away first.
int32_t& TWebTemplateDlg::WorkingColour(WebPanel panel)
{
    switch (panel) {
    case WebPanel::Hilite:
        return working_.Style.HiliteColour;
    case WebPanel::OddRow:
        return working_.Style.OddRowColour;
    case WebPanel::Bar:
        return working_.Style.BarColour;
    default:
        return working_.Style.KeyColour;
    }
}

void TWebTemplateDlg::ColourPanels()
{
    for (const WebPanel panel :
         {WebPanel::Key, WebPanel::Hilite, WebPanel::OddRow, WebPanel::Bar}) {
        QPalette palette = Panel(panel)->palette();
        palette.setColor(QPalette::Window, ToQColor(WorkingColour(panel)));
        Panel(panel)->setPalette(palette);
    }
}

void TWebTemplateDlg::PanelClick(WebPanel panel)
{
    // FormShortCut passes on whatever panel WebSetupShortcut gives, and that can be None.
    if (panel == WebPanel::None)
        return;
    const std::optional<int32_t> chosen = hooks_.PickColour(WorkingColour(panel));
    if (!chosen)
        return;
    WorkingColour(panel) = *chosen;
    ColourPanels();
}

// The outcome depends on the current tab and on the style sheet box. The result is what
// WebSetupShortcut said about the key, whether or not a colour was then picked.
bool TWebTemplateDlg::FormShortCut(char letter)
{
    const WebShortcut shortcut =
        WebSetupShortcut(letter, ui->PageControl1->currentWidget() == ui->StatisticsTab,
                         ui->CSS_CheckBox->isChecked());
    PanelClick(shortcut.Panel);
    return shortcut.Consumed;
}

void TWebTemplateDlg::BrowseClick(WebTemplate kind)
{
    // A reference, so the assignment after the dialog changes the working settings directly.
    std::string& path = working_.Templates[static_cast<size_t>(kind)];
    FileDialogRequest request;
    request.Title = TemplateDialogTitle;
    request.Filter = TemplateDialogFilter;
    // The dialog opens where the present template lies: "/web/person.htm" gives "/web". With no
    // path set, the request keeps its own default.
    if (!path.empty())
        request.InitialPath = std::filesystem::path(path).parent_path();
    const std::optional<std::filesystem::path> chosen = services_.Dialogs().Ask(request);
    if (!chosen)
        return;
    path = chosen->string();
    ShowPath(templates_[static_cast<size_t>(kind)].Edit, path);
}

void TWebTemplateDlg::OutDirSelectButtonClick()
{
    std::error_code error;
    // The overload with an error code doesn't throw, so a folder that is missing or can't be
    // examined just gives an empty start.
    const std::string start =
        std::filesystem::is_directory(working_.OutDirectory, error) ? working_.OutDirectory : "";
    const std::optional<std::string> chosen = hooks_.PickFolder(start);
    if (!chosen)
        return;
    working_.OutDirectory = *chosen;
    ShowPath(ui->OutDirEdit, working_.OutDirectory);
}

void TWebTemplateDlg::OKBtnClick()
{
    committed_ = working_;
    // A failure is shown by the save; the values stay committed for this
    // session all the same.
    SaveWebSettings(committed_, services_.Messages());
    // Runs whatever came of the save, so the window closes even after a failure.
    accept();
}

void TWebTemplateDlg::FormShow()
{
    ReadWebSettings();
    ShowWebSettings();
}

void TWebTemplateDlg::showEvent(QShowEvent* event)
{
    // Comes before the base class call, so the controls already hold the reloaded values when
    // QDialog handles the event.
    FormShow();
    QDialog::showEvent(event);
}

void TWebTemplateDlg::keyPressEvent(QKeyEvent* event)
{
    // F1 stops here; other keys go on to QDialog, which handles Escape and Enter.
    if (event->key() == Qt::Key_F1) {
        ShowContextHelp(WebSetupHelpTopic, services_);
        return;
    }
    QDialog::keyPressEvent(event);
}

// Makes the labels act like buttons: sunken while pressed, raised on release. Returning true ends
// the event here, while events of other kinds or for other objects go to the base class.
bool TWebTemplateDlg::eventFilter(QObject* watched, QEvent* event)
{
    for (const WebPanel panel :
         {WebPanel::Key, WebPanel::Hilite, WebPanel::OddRow, WebPanel::Bar}) {
        QLabel* label = Panel(panel);
        if (watched != label)
            continue;
        if (event->type() == QEvent::MouseButtonPress) {
            label->setFrameShadow(QFrame::Sunken);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            label->setFrameShadow(QFrame::Raised);
            // Qt sends the release to the label that took the press, even if the pointer has moved
            // away. Releasing outside the panel therefore cancels the click.
            if (label->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
                PanelClick(panel);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kestrin

/*
 * Runs the report setup dialog, whose controls write straight into the ReportSettings object that
 * the window refers to. Construction wires the signals, loads the schemes from the settings file,
 * applies the selected one and fills the boxes; destruction writes the schemes and the window
 * position back. Choosing a scheme, a font or a colour changes the settings first and then calls
 * ApplySchemeToPreview, which paints the samples from the settings alone. While code rather than
 * the user changes the option boxes, updating_ is set, so that their signals are ignored.
 */
#include "reports/framework/ui/report_template_form.h"

#include "model/file_utils.h"
#include "model/ini_file.h"
#include "model/message_box.h"
#include "model/ui/window_made.h"
#include "reports/framework/ui/report_fonts.h"
#include "reports/framework/ui/scheme_box.h"
#include "reports/framework/ui/window_position.h"
#include "text/text_tables.h"
#include "ui_report_template_form.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QLabel>

namespace kestrin {

namespace {

constexpr int ReportTemplateHelpTopic = 3011;

// Colours are packed with red in the lowest byte, then green, then blue: 0x0000FF is pure red and
// 0xFF0000 pure blue. The top byte is ignored.
QColor ToQColor(uint32_t colour)
{
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

// The inverse of ToQColor for the low 24 bits: red 255, green 128, blue 0 gives 0x0080FF. The
// alpha part of the QColor is dropped.
uint32_t FromQColor(const QColor& colour)
{
    return static_cast<uint32_t>(colour.red()) | (static_cast<uint32_t>(colour.green()) << 8) |
           (static_cast<uint32_t>(colour.blue()) << 16);
}

// Changes one role in a copy of the widget's own palette, so calls for different roles add up, as
// for the name labels, which get a text and a background colour.
void Paint(QWidget* widget, QPalette::ColorRole role, uint32_t colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, ToQColor(colour));
    widget->setPalette(palette);
}

// The seven distinct default colours, offered as custom colours.
void PresetCustomColours()
{
    const uint32_t colours[] = {DefaultNameTextColour,     DefaultNameBackColour,
                                DefaultSectionTitleColour, DefaultKeyRowColour,
                                DefaultSeparatorColour,    DefaultOddRowColour,
                                DefaultEvenRowColour};
    int index = 0;
    // The custom colours are shared by all uses of QColorDialog in the program, and slots 0 to 6
    // are overwritten each time.
    for (const uint32_t colour : colours)
        QColorDialog::setCustomColor(index++, ToQColor(colour));
}

// A made-up person, for the ancestry preview.
constexpr char SampleSurname[] = "HARTWELL";
// Must begin with SampleSurname: the preview makes as many leading characters bold as that name
// has.
constexpr char SampleParagraph[] =
    "HARTWELL, Edith Mary. Born: 3 April 1871 at Ashby Mill, Kent. Died: 19 November 1948 "
    "at Rye, Sussex. Buried: 23 November 1948 at St Mary's churchyard, Rye. Minister: "
    "Rev. Thomas Penrose.";

} // namespace

TReportTemplateForm::TReportTemplateForm(Database& database, QWidget* parent)
    : TReportTemplateForm(database, parent, std::make_unique<ReportSettings>())
{
}

// The settings are made before the window so that the main constructor can
// work on them; they are kept once it is done.
TReportTemplateForm::TReportTemplateForm(Database& database, QWidget* parent,
                                         std::unique_ptr<ReportSettings> ownSettings)
    : TReportTemplateForm(database, parent, *ownSettings)
{
    // settings_ was bound to the object before the pointer moves here. Moving a unique_ptr leaves
    // the object at its address, so the reference stays valid.
    ownSettings_ = std::move(ownSettings);
}

TReportTemplateForm::TReportTemplateForm(Database& database, QWidget* parent,
                                         ReportSettings& settings, ReportSetupHooks hooks)
    : QDialog(parent), ui(std::make_unique<Ui::TReportTemplateForm>()),
      services_(database.Services()), settings_(settings), hooks_(std::move(hooks))
{
    // Creates the widgets, so it must come before optionBoxes_ and ConnectControls, which use
    // their pointers.
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // A hook passed in by the caller wins. The defaults must be in place before FormCreate, since
    // FillFontBox calls Fonts. AskSchemeName gets no default, and Save As does nothing while it is
    // empty.
    if (!hooks_.Fonts)
        hooks_.Fonts = InstalledReportFonts;
    if (!hooks_.PickColour) {
        hooks_.PickColour = [this](uint32_t colour) -> std::optional<uint32_t> {
            PresetCustomColours();
            const QColor chosen = QColorDialog::getColor(ToQColor(colour), this);
            // An invalid colour is how QColorDialog reports a cancel. It becomes an empty
            // optional, so that black, whose value is 0, remains a choice like any other.
            if (!chosen.isValid())
                return std::nullopt;
            return FromQColor(chosen);
        };
    }
    // Ties each check box to its bit of ReportOptions. ConnectControls and CheckBoxesFromOptions
    // both walk this table, so it must be filled before either runs, and a further option box
    // needs an entry only here.
    optionBoxes_ = {{ui->P_EvidenceCheckBox, RptPersonalEvidenceInFgs},
                    {ui->UseIDCheckBox, RptIncludeIds},
                    {ui->LimitEvidCheckBox, RptLimitEvidence},
                    {ui->KidsInPSCheckBox, RptChildrenInSummaries},
                    {ui->WPIndexCheckBox, RptWordProcessorIndex},
                    {ui->SrceRefsBox, RptSourceRefsInNarrative},
                    {ui->OmitSubtitleCheckBox, RptOmitSubTitles}};
    ConnectControls();
    FormCreate();
    WindowMade(*this);
}

TReportTemplateForm::~TReportTemplateForm()
{
    // Called from the destructor body, while the widgets, the schemes and the window geometry it
    // saves still exist.
    FormDestroy();
}

void TReportTemplateForm::ConnectControls()
{
    // QComboBox::activated fires on a user's choice and not when code sets the index, so filling
    // the boxes does not run these slots.
    connect(ui->SchemeComboBox, &QComboBox::activated, this,
            &TReportTemplateForm::SchemeComboBoxSelect);
    // Revert shares the slot of the scheme box: it applies the scheme shown there to the settings
    // once more.
    connect(ui->SchemeRevertButton, &QPushButton::clicked, this,
            &TReportTemplateForm::SchemeComboBoxSelect);
    connect(ui->FontComboBox1, &QComboBox::activated, this,
            &TReportTemplateForm::FontComboBox1Click);
    connect(ui->SchemeSaveAsButton, &QPushButton::clicked, this,
            &TReportTemplateForm::SchemeSaveAsButtonClick);
    connect(ui->SchemeDeleteButton, &QPushButton::clicked, this,
            &TReportTemplateForm::SchemeDeleteButtonClick);
    connect(ui->OKBtn, &QPushButton::clicked, this, &TReportTemplateForm::OKBtnClick);
    // Pairs each button with the settings field it edits. Both separator buttons share
    // SeparatorColour, so a choice made on either one recolours the lines of the list and of the
    // summary.
    const std::pair<QAbstractButton*, uint32_t ReportSettings::*> colourButtons[] = {
        {ui->SumFontColourButton, &ReportSettings::NameTextColour},
        {ui->SumTitleBkgndButton, &ReportSettings::NameBackColour},
        {ui->SumSectionTitleButton, &ReportSettings::SectionTitleColour},
        {ui->SumKeyRowButton, &ReportSettings::KeyRowColour},
        {ui->IdxSeparatorButton, &ReportSettings::SeparatorColour},
        {ui->SumSeparatorButton, &ReportSettings::SeparatorColour},
        {ui->IdxOddRowButton, &ReportSettings::OddRowColour},
        {ui->IdxEvenRowButton, &ReportSettings::EvenRowColour},
        {ui->IdxKeyRowButton, &ReportSettings::ListHeaderColour},
    };
    for (const auto& [button, field] : colourButtons) {
        // The lambda keeps its own copy of the member pointer, since the loop's binding is gone by
        // the time of a click. PickColour receives a reference to the field itself and writes to
        // it.
        connect(button, &QAbstractButton::clicked, this,
                [this, field = field] { PickColour(settings_.*field); });
    }
    for (const auto& [box, bit] : optionBoxes_) {
        connect(box, &QCheckBox::toggled, this, [this, bit = bit](bool checked) {
            // toggled also fires on setChecked, so the changes CheckBoxesFromOptions makes are not
            // taken for the user's.
            if (updating_)
                return;
            if (checked)
                settings_.ReportOptions |= bit;
            else
                settings_.ReportOptions &= ~bit;
        });
    }
}

void TReportTemplateForm::FormCreate()
{
    ui->PageControl1->setCurrentIndex(0);
    ui->SchemeDeleteButton->setEnabled(false);
    const IniFile file = OpenSettingsFile();
    Schemes.Load(file);
    FillFontBox();
    // Needs fonts_, which FillFontBox has just filled; ApplyAtStart takes the same list.
    settings_.ChooseDefaultFont(fonts_, QGuiApplication::font().family().toStdString());
    Schemes.ApplyAtStart(settings_, fonts_);
    // The boxes follow only now because they show what ApplyAtStart has left in the settings and
    // the schemes.
    FillSchemeBox();
    SelectFont(settings_.ReportFontName);
    CheckBoxesFromOptions();
    ui->SchemeDeleteButton->setEnabled(Schemes.CanDelete());
    ApplySchemeToPreview();

    LoadWindowPosition(*this, file, EditReptFormSection);
}

// Can be called by the owner and is called again by the destructor; destroyed_ lets only the first
// call write the file.
void TReportTemplateForm::FormDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    IniFile file = OpenSettingsFile();
    Schemes.Save(file);
    SaveWindowPosition(*this, file, EditReptFormSection);
    UpdateSettingsFile(file); // nothing to be done about a failure at exit
}

// Rebuilds fonts_ and the box together, so their entries keep the same order. The former selection
// is lost with the old entries, which is why both callers follow with SelectFont.
void TReportTemplateForm::FillFontBox()
{
    fonts_ = hooks_.Fonts();
    // The earlier value is put back at the end instead of false, so a call made while the flag is
    // already set does not clear it too soon.
    const bool wasUpdating = std::exchange(updating_, true);
    ui->FontComboBox1->clear();
    for (const std::string& name : fonts_) {
        const QString family = QString::fromStdString(name);
        ui->FontComboBox1->addItem(family);
        // The font role makes the list draw each family name in its own typeface.
        ui->FontComboBox1->setItemData(ui->FontComboBox1->count() - 1, QFont(family), Qt::FontRole);
    }
    updating_ = wasUpdating;
}

// Falls back to the first font when the name is not listed, and to no selection (-1) when the list
// is empty. Only the box changes, not the settings.
void TReportTemplateForm::SelectFont(const std::string& name)
{
    const int found = ui->FontComboBox1->findText(QString::fromStdString(name), Qt::MatchExactly);
    ui->FontComboBox1->setCurrentIndex(found >= 0 ? found : (ui->FontComboBox1->count() ? 0 : -1));
}

void TReportTemplateForm::FillSchemeBox()
{
    ui->SchemeComboBox->clear();
    for (const std::string& name : Schemes.EntryNames())
        ui->SchemeComboBox->addItem(QString::fromStdString(name));
    // Entries are added in the order of EntryNames, so the scheme index is also the row in the
    // box. Qt selects the first item added to an empty box, hence the explicit selection
    // afterwards.
    ui->SchemeComboBox->setCurrentIndex(Schemes.SchemeIndex);
}

void TReportTemplateForm::CheckBoxesFromOptions()
{
    const bool wasUpdating = std::exchange(updating_, true);
    for (const auto& [box, bit] : optionBoxes_)
        box->setChecked((settings_.ReportOptions & bit) != 0);
    updating_ = wasUpdating;
}

void TReportTemplateForm::FormShow()
{
    // The installed fonts may have changed since the last showing.
    FillFontBox();
    // The settings keep their font name here even if the box had to fall back to another font;
    // choosing a scheme or a font is what changes it.
    SelectFont(settings_.ReportFontName);
}

void TReportTemplateForm::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TReportTemplateForm::keyPressEvent(QKeyEvent* event)
{
    // F1 ends here. Other keys go on to QDialog, which for instance closes the window on Escape.
    if (event->key() == Qt::Key_F1) {
        ShowContextHelp(ReportTemplateHelpTopic, services_);
        return;
    }
    QDialog::keyPressEvent(event);
}

// Runs when a scheme is chosen, on Revert and after a deletion. The settings are changed first,
// then the controls and the preview are brought into line with them.
void TReportTemplateForm::SchemeComboBoxSelect()
{
    const int index = ui->SchemeComboBox->currentIndex();
    if (index < 0)
        return;
    Schemes.Apply(index, settings_, fonts_);
    // The built-in default cannot be deleted, so the button is off while it is shown.
    ui->SchemeDeleteButton->setEnabled(ui->SchemeComboBox->currentText() !=
                                       QLatin1String(DefaultSchemeName.data()));
    SelectFont(settings_.ReportFontName);
    // If the scheme's font is not installed, SelectFont has shown the first font instead. Copying
    // the shown name back makes the reports use the font the box displays. With no fonts at all
    // the scheme's name stays.
    if (ui->FontComboBox1->currentIndex() >= 0)
        settings_.ReportFontName = ui->FontComboBox1->currentText().toStdString();
    CheckBoxesFromOptions();
    ApplySchemeToPreview();
}

void TReportTemplateForm::FontComboBox1Click()
{
    settings_.ReportFontName = ui->FontComboBox1->currentText().toStdString();
    ApplySchemeToPreview();
}

// colour refers to a field of settings_, so assigning to it is the whole change. A cancel leaves
// both the field and the preview as they were.
void TReportTemplateForm::PickColour(uint32_t& colour)
{
    const std::optional<uint32_t> chosen = hooks_.PickColour(colour);
    if (!chosen)
        return;
    colour = *chosen;
    ApplySchemeToPreview();
}

void TReportTemplateForm::SchemeSaveAsButtonClick()
{
    if (!hooks_.AskSchemeName)
        return;
    // With the default scheme shown, the prompt starts empty instead of offering a name that
    // SaveAs refuses.
    const std::optional<std::string> name = hooks_.AskSchemeName(
        ShowsDefaultScheme(*ui->SchemeComboBox) ? std::string()
                                                : ui->SchemeComboBox->currentText().toStdString());
    if (!name)
        return;
    MessageSink& messages = services_.Messages();
    const SchemeSaveResult result = Schemes.SaveAs(*name, settings_, [&messages] {
        return messages.ShowMessageBox(GetMsgStr("MSG_SCHEME_EXIST"), MkConfirm) == MrYes;
    });
    // SchemeIndex is read after SaveAs has run, so the box gets the selection that belongs to the
    // new state.
    ShowSchemeSaveResult(result, *name, Schemes.SchemeIndex, *ui->SchemeComboBox,
                         *ui->SchemeDeleteButton, messages);
}

void TReportTemplateForm::SchemeDeleteButtonClick()
{
    const QString name = ui->SchemeComboBox->currentText();
    const std::string question = GetMsgStr("MSG_SCHEME_DEL") + "\n\"" + name.toStdString() + "\"?";
    if (services_.Messages().ShowMessageBox(question, MkConfirm) != MrYes)
        return;
    if (!Schemes.DeleteSelected(settings_, fonts_))
        return;
    // The box is rebuilt from the remaining schemes with SchemeIndex selected. The call after it
    // then applies that scheme and refreshes the button, the font, the option boxes and the
    // preview.
    FillSchemeBox();
    SchemeComboBoxSelect();
}

void TReportTemplateForm::ApplySchemeToPreview()
{
    // Each change of scheme, font or colour ends in this method, so UpdateSchemeRgb is called
    // after every one of them and before anything is painted.
    settings_.UpdateSchemeRgb();
    const QFont font(QString::fromStdString(settings_.ReportFontName));
    for (QWidget* panel : {static_cast<QWidget*>(ui->IdxPanel), static_cast<QWidget*>(ui->SumPanel),
                           static_cast<QWidget*>(ui->Panel1)}) {
        for (QLabel* label : panel->findChildren<QLabel*>()) {
            QFont own = font;
            // Only the boldness of the label is carried over; the size and the other traits come
            // from the new font.
            own.setBold(label->font().bold());
            label->setFont(own);
        }
    }
    for (QLabel* label : {ui->SumNameText, ui->SumNameTitleText, ui->SumNameSuffixText}) {
        Paint(label, QPalette::WindowText, settings_.NameTextColour);
        Paint(label, QPalette::Window, settings_.NameBackColour);
    }
    Paint(ui->SumParentSectionText, QPalette::Window, settings_.SectionTitleColour);
    for (QLabel* label : {ui->SumKeyText_L, ui->SumKeyText_M, ui->SumKeyText_R,
                          ui->SumParentKeyText_L, ui->SumParentKeyText_R})
        Paint(label, QPalette::Window, settings_.KeyRowColour);
    for (QFrame* line : {ui->IdxHeadLine1, ui->IdxHeadLine2, ui->IdxSepLine1, ui->IdxSepLine2,
                         ui->IdxSepLine3, ui->IdxSepLine4, ui->SumKeyLine1, ui->SumKeyLine2,
                         ui->SumKeyLine3, ui->SumKeyLine4, ui->SumSepLine1, ui->SumSepLine2})
        Paint(line, QPalette::Window, settings_.SeparatorColour);
    for (QLabel* label :
         {ui->IdxRow1Text_L, ui->IdxRow1Text_R, ui->IdxRow3Text_L, ui->IdxRow3Text_R})
        Paint(label, QPalette::Window, settings_.OddRowColour);
    for (QLabel* label :
         {ui->IdxRow2Text_L, ui->IdxRow2Text_R, ui->IdxRow4Text_L, ui->IdxRow4Text_R})
        Paint(label, QPalette::Window, settings_.EvenRowColour);
    for (QLabel* label : {ui->IdxHeadText_L, ui->IdxHeadText_R})
        Paint(label, QPalette::Window, settings_.ListHeaderColour);

    ui->GenTextExample->clear();
    ui->GenTextExample->setCurrentFont(font);
    ui->GenTextExample->setPlainText(QString::fromLatin1(SampleParagraph));
    QTextCursor cursor(ui->GenTextExample->document());
    // sizeof counts the terminating null, hence the 1 taken off: HARTWELL occupies 9 bytes and 8
    // characters are selected. The cursor starts at position 0, so this covers the surname.
    cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor,
                        static_cast<int>(sizeof SampleSurname - 1));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.mergeCharFormat(bold);
    QTextCursor all(ui->GenTextExample->document());
    all.select(QTextCursor::Document);
    QTextCharFormat family;
    family.setFontFamilies({font.family()});
    // Merging sets the family alone and leaves the surname's bold weight in place, which replacing
    // the format would remove.
    all.mergeCharFormat(family);
}

} // namespace kestrin

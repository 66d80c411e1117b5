/*
 * Lets the user add and delete words in an editor built from the dictionary passed in, and shows
 * them through a list model that reads the editor's entries directly. The Add and Delete handlers
 * ask for confirmation, change the editor and then reset the model so that the view reads its rows
 * again. The chosen row is kept in selectedIndex, which the delete step relies on and clears. Size
 * and position are read in the constructor and written in the destructor, so they are kept after
 * Cancel as well as after OK.
 */
#include "names/ui/custom_dict_dlg.h"

#include "dialogs/ui/autotext_hook.h"
#include "model/ini_file.h"
#include "model/message_box.h"
#include "model/services.h"
#include "model/ui/qt_text.h"
#include "model/ui/screen_clamp.h"
#include "model/ui/window_made.h"
#include "text/formatter.h"
#include "ui_custom_dict_dlg.h"

#include <QAbstractListModel>
#include <QKeyEvent>

namespace kestrin {

namespace {

constexpr int CustomDictHelpTopic = 2010;
constexpr std::string_view SettingsSection = "CustomDictForm";

} // namespace

// The words, asked for only as rows are drawn.
class CustomWordsModel final : public QAbstractListModel
{
  public:
    // Keeps a reference and no copy, so the editor must outlive the model; the dialog declares
    // editor before model for this reason.
    explicit CustomWordsModel(const CustomDictEditor& editor) : editor(editor) {}
    int rowCount(const QModelIndex& parent) const override
    {
        // The list is flat: rows hang only from the invalid root index, so a valid parent has
        // none.
        return parent.isValid() ? 0 : static_cast<int>(editor.Entries().size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid() ||
            static_cast<size_t>(index.row()) >= editor.Entries().size())
            return {};
        return ToQString(editor.Entries()[static_cast<size_t>(index.row())].Word);
    }
    // The editor gives no notice of its changes, so this must follow each of them. A reset empties
    // the view's selection without emitting selectionChanged, so selectedIndex is not updated by
    // it.
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }

  private:
    const CustomDictEditor& editor;
};

TCustomDictDlg::TCustomDictDlg(const CUSTOMDICTMAP& dictionary, const Services& services,
                               QWidget* parent)
    : QDialog(parent), services(services), ui(std::make_unique<Ui::TCustomDictDlg>()),
      editor(dictionary), model(std::make_unique<CustomWordsModel>(editor))
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    EnableAutotext(ui->CustomWordEdit);
    ui->WordListView->setModel(model.get());
    connect(ui->AddButton, &QPushButton::clicked, this, &TCustomDictDlg::AddButtonClick);
    connect(ui->DeleteButton, &QPushButton::clicked, this, &TCustomDictDlg::DeleteButtonClick);
    connect(ui->OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Selecting a word in the list disables Add; typing makes it usable again.
    connect(ui->CustomWordEdit, &QLineEdit::textChanged, this,
            [this] { ui->AddButton->setEnabled(true); });
    // setModel creates the selection model, so this connection has to come after it.
    connect(ui->WordListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TCustomDictDlg::WordListViewSelectItem);
    ReadSettings();
    WindowMade(*this);
}

TCustomDictDlg::~TCustomDictDlg()
{
    WriteSettings();
}

void TCustomDictDlg::ReadSettings()
{
    const IniFile settings = OpenSettingsFile();
    resize(settings.ReadInteger(SettingsSection, "Width", 313),
           std::max(minimumHeight(), settings.ReadInteger(SettingsSection, "Height", 211)));
    const int left = settings.ReadInteger(SettingsSection, "Left", -1);
    const int top = settings.ReadInteger(SettingsSection, "Top", -1);
    // -1 stands for a position that was not stored. If either coordinate is negative, the dialog
    // is not moved at all.
    if (left >= 0 && top >= 0)
        move(ClampLeftToScreen(left), ClampTopToScreen(top));
}

void TCustomDictDlg::WriteSettings() const
{
    IniFile settings = OpenSettingsFile();
    settings.WriteInteger(SettingsSection, "Height", height());
    settings.WriteInteger(SettingsSection, "Width", width());
    settings.WriteInteger(SettingsSection, "Left", x());
    settings.WriteInteger(SettingsSection, "Top", y());
    UpdateSettingsFile(settings);
}

void TCustomDictDlg::WordListViewSelectItem()
{
    const QModelIndexList rows = ui->WordListView->selectionModel()->selectedIndexes();
    if (rows.isEmpty()) {
        selectedIndex = -1;
        ui->DeleteButton->setEnabled(false);
        return;
    }
    // Only the first selected row counts.
    selectedIndex = rows.front().row();
    ui->DeleteButton->setEnabled(true);
    ui->AddButton->setEnabled(false);
}

void TCustomDictDlg::AddButtonClick()
{
    std::string word = ui->CustomWordEdit->text().toStdString();
    const CustomDictEditor::AddCheck check = editor.CheckAdd(word);
    // The box shows the word as it stands after the check, the same text that the messages and the
    // add use.
    ui->CustomWordEdit->setText(ToQString(word));
    switch (check) {
    case CustomDictEditor::AddCheck::Empty:
        return;
    case CustomDictEditor::AddCheck::Duplicate:
        services.Messages().ShowMessageBox(FormatStr(TextTable::Msg, "MSG_DUPWORD", word), MkError);
        return;
    case CustomDictEditor::AddCheck::Refused:
        services.Messages().ShowMessageBox(GetMsgStr("MSG_BADWORD"), MkError);
        return;
    case CustomDictEditor::AddCheck::Ok:
        break;
    }
    if (services.Messages().ShowMessageBox(FormatStr(TextTable::Msg, "MSG_ADDWORD", word),
                                           MkConfirm) != MrYes)
        return;
    editor.Add(word);
    model->Reset();
    const QModelIndex last = model->index(model->rowCount({}) - 1);
    // Making the new row current selects it, which runs WordListViewSelectItem: selectedIndex
    // becomes the last row and Delete is enabled.
    ui->WordListView->setCurrentIndex(last);
    ui->WordListView->scrollTo(last);
    ui->CustomWordEdit->clear();
    // Clearing the box emits textChanged, which enables Add, so it is disabled after that and not
    // before.
    ui->AddButton->setEnabled(false);
}

void TCustomDictDlg::DeleteButtonClick()
{
    if (selectedIndex < 0 || static_cast<size_t>(selectedIndex) >= editor.Entries().size())
        return;
    // A reference into the entries, good only until the delete below; the question has to be built
    // first.
    const std::string& word = editor.Entries()[static_cast<size_t>(selectedIndex)].Word;
    if (services.Messages().ShowMessageBox(FormatStr(TextTable::Msg, "MSG_DELETEWORD", word),
                                           MkConfirm) != MrYes)
        return;
    // clearSelection can run the selection handler, which sets selectedIndex to -1, so the row is
    // kept here for the scrolling. Deleting row 3 scrolls to row 2; deleting row 0 scrolls
    // nowhere.
    const int deleted = selectedIndex;
    editor.Delete(static_cast<size_t>(deleted));
    model->Reset();
    ui->WordListView->clearSelection();
    if (deleted > 0)
        ui->WordListView->scrollTo(model->index(deleted - 1));
    selectedIndex = -1;
    ui->DeleteButton->setEnabled(false);
}

void TCustomDictDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        if (helpContext == 0)
            helpContext = CustomDictHelpTopic;
        ShowContextHelp(helpContext, services);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace kestrin

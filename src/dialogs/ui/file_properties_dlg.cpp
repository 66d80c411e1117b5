#include "dialogs/ui/file_properties_dlg.h"

#include "dialogs/editor_rules.h"
#include "text/text_tables.h"

#include "model/command_result.h"
#include "model/ui/qt_text.h"
#include "model/ui/window_made.h"
#include "ui_file_properties_dlg.h"

#include <QLayout>

#include <array>

namespace kestrin {

namespace {

constexpr int FilePropertiesHelpTopic = 3008;

std::string FromQ(const QLineEdit& edit)
{
    return edit.text().toStdString();
}

} // namespace

TFilePropertiesDlg::TFilePropertiesDlg(Database& database, const EditorOptions& options,
                                       QWidget* parent)
    : RecordEditor(database, options, "EditHeadForm", FilePropertiesHelpTopic, false, parent),
      LoginName(CurrentLoginName), ui_(std::make_unique<Ui::TFilePropertiesDlg>())
{
    ui_->setupUi(this);
    Ui::TFilePropertiesDlg& f = *ui_;

    linkMenu_ = MakeLinkPopupMenu({f.EmailEdit, f.URLEdit});

    // OKBtnClick runs inside RunCatchingOutOfMemory because it copies the whole header and all the
    // field texts. accept is its last step, so the dialog stays open if an exception cuts it
    // short.
    connect(f.OKBtn, &QPushButton::clicked, this,
            [this] { RunCatchingOutOfMemory(Data(), [this] { OKBtnClick(); }); });
    connect(f.CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // textEdited is not emitted by setText, so filling the fields in showEvent does not reach
    // EditGadgetChange.
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        connect(edit, &QLineEdit::textEdited, this, &TFilePropertiesDlg::EditGadgetChange);
        HookKeys(*edit);
    }
    adjustSize();
    ReadSettings();
    WindowMade(*this);
}

TFilePropertiesDlg::~TFilePropertiesDlg()
{
    // The form still exists here, as members are destroyed only after the destructor's body.
    WriteSettings();
}

void TFilePropertiesDlg::showEvent(QShowEvent* event)
{
    Ui::TFilePropertiesDlg& f = *ui_;
    // A fresh copy at each show, so text typed before an earlier Cancel does not come back.
    Working = Data().Header();
    f.NameEdit->setText(ToQString(Working.Researcher));
    f.AddrLine1Edit->setText(ToQString(Working.AddressLine1));
    f.AddrLine2Edit->setText(ToQString(Working.AddressLine2));
    f.AddrLine3Edit->setText(ToQString(Working.AddressLine3));
    f.AddrLine4Edit->setText(ToQString(Working.AddressLine4));
    f.AddrLine5Edit->setText(ToQString(Working.AddressLine5));
    f.PhoneEdit->setText(ToQString(Working.Phone));
    f.EmailEdit->setText(ToQString(Working.Email));
    f.URLEdit->setText(ToQString(Working.URL));
    f.DBInfoEdit->setText(ToQString(Working.DBInfo));
    f.CopyrightEdit->setText(ToQString(Working.Copyright));

    std::string login;
    if (Working.Researcher.empty()) {
        // LoginName may be unset, which counts as an empty login. The default goes into the field
        // only, and Working.Researcher stays empty.
        login = LoginName ? LoginName() : std::string();
        if (!login.empty())
            f.NameEdit->setText(ToQString(login));
    }
    // At most one of the two names passed is filled. With no stored researcher and the login
    // "sam", ComposeDefaultCopyright gets "" and "sam"; with a stored researcher, login is still
    // empty.
    if (Working.Copyright.empty())
        f.CopyrightEdit->setText(ToQString(
            ComposeDefaultCopyright(GetMsgStr("MSG_COPYRIGHT"), Working.Created.StartDate.Year,
                                    Working.Created.EndDate.Year, Working.Researcher, login)));
    f.CommentEdit->setText(ToQString(Working.Comment));

    const DatabaseCounts counts = CountRecords(Data().Store());
    // The order must match the labels below: values[0], the people, goes to Value1 and values[8],
    // the repositories, to Value9. Both arrays have a fixed size of 9, so a new count needs a
    // label too.
    const std::array<std::size_t, 9> values = {
        counts.People,  counts.Names,    counts.Notes,       counts.Families,    counts.Facts,
        counts.Sources, counts.Children, counts.Attachments, counts.Repositories};
    const std::array<QLabel*, 9> labels = {f.Value1, f.Value2, f.Value3, f.Value4, f.Value5,
                                           f.Value6, f.Value7, f.Value8, f.Value9};
    for (std::size_t i = 0; i < values.size(); ++i)
        labels[i]->setText(QString::number(values[i]));
    f.CreatedDate->setText(ToQString(Working.Created.StartDate.GetText()));
    f.LastSavedDate->setText(ToQString(Working.Created.EndDate.GetText()));
    Changed = false;
    RecordEditor::showEvent(event);
}

void TFilePropertiesDlg::EditGadgetChange()
{
    // Connected to textEdited: the user's edits only, never the defaults
    // filled at the show.
    Changed = true;
}

void TFilePropertiesDlg::OKBtnClick()
{
    Ui::TFilePropertiesDlg& f = *ui_;
    // Starts from the current header, so parts of it that have no field here, such as the Created
    // dates, are written back unchanged.
    GenHeader header = Data().Header();
    header.Researcher = FromQ(*f.NameEdit);
    header.AddressLine1 = FromQ(*f.AddrLine1Edit);
    header.AddressLine2 = FromQ(*f.AddrLine2Edit);
    header.AddressLine3 = FromQ(*f.AddrLine3Edit);
    header.AddressLine4 = FromQ(*f.AddrLine4Edit);
    header.AddressLine5 = FromQ(*f.AddrLine5Edit);
    header.Phone = FromQ(*f.PhoneEdit);
    header.Email = FromQ(*f.EmailEdit);
    header.URL = FromQ(*f.URLEdit);
    header.DBInfo = FromQ(*f.DBInfoEdit);
    header.Copyright = FromQ(*f.CopyrightEdit);
    header.Comment = FromQ(*f.CommentEdit);
    // The defaults filled at the show are stored without counting as a
    // change of their own.
    const bool wasModified = Data().Modified();
    {
        // The flag is read before this scope opens, and the inner block closes the scope before
        // the flag is put back, so that nothing the scope does at its end can override it. With
        // Changed set, the flag is left as the edit made it.
        EditScope scope(Data());
        scope.Header() = header;
    }
    if (!Changed)
        Data().SetModified(wasModified);
    accept();
}

} // namespace kestrin

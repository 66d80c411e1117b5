#pragma once

// The wizard that collects the CSV export's choices and writes the files.
// The caller sets BaseName and OutputFolder, shows it modally and keeps both
// after OK, which it returns after Export whether or not the files were
// written. The choices of sections and delimiters stay for the program's run.

#include "exchange/csv_export.h"
#include "model/database.h"

#include <QDialog>

#include <memory>
#include <string>

class QCheckBox;

namespace Ui {
class TCSVWizardDlg;
}

namespace kestrin {

class TCSVWizardDlg final : public QDialog
{
    Q_OBJECT

  public:
    explicit TCSVWizardDlg(Database& database, QWidget* parent = nullptr);
    ~TCSVWizardDlg() override;

    std::string BaseName;
    std::string OutputFolder;
    // Shown while the files are written; none when null.
    Progress* ExportProgress = nullptr;

    Ui::TCSVWizardDlg& Form() { return *ui; }
    int Page() const;

    void FormCreate();
    void FormShow();
    void NextBtnClick();
    void BackBtnClick();
    void UpdatePage();
    std::string FitFileName(std::string_view fileName, const QWidget* label) const;
    void FilenameBaseEditChange(const QString& text);
    void FilenameOutDirBrowseButtonClick();
    void ExportBtnClick();
    // The choices as the writer takes them.
    CsvExportOptions Options() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void ShowFolder();
    std::array<QCheckBox*, CsvSectionCount> SectionBoxes() const;

    Database& database;
    std::unique_ptr<Ui::TCSVWizardDlg> ui;
    int helpContext = 0;
};

} // namespace kestrin

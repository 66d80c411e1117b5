/*
 * Turns a FileDialogRequest into a modal QFileDialog and blocks until the user accepts one file or
 * cancels, which gives nullopt.
 */
#include "model/ui/qt_file_dialogs.h"

#include <QFileDialog>
#include <QString>

namespace kestrin {

std::optional<std::filesystem::path> QtFileDialogs::Ask(const FileDialogRequest& request)
{
    const bool save = request.DialogKind == FileDialogRequest::Kind::Save;
    QFileDialog dialog(owner_, QString::fromStdString(request.Title));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Opening demands a file that exists; saving also accepts a new name.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(QString::fromStdString(DialogFilterForQt(request.Filter)));
    if (!request.DefaultExtension.empty())
        dialog.setDefaultSuffix(QString::fromStdString(request.DefaultExtension));
    if (!request.ConfirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QString initial = QString::fromStdString(request.InitialPath.string());
    if (!request.InitialPath.empty()) {
        std::error_code ec;
        // A directory only sets where the dialog starts, while another path also preselects its
        // file name. With the error_code overload a path that cannot be examined counts as no
        // directory instead of throwing.
        if (std::filesystem::is_directory(request.InitialPath, ec))
            dialog.setDirectory(initial);
        else
            dialog.selectFile(initial);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().front().toStdString());
}

} // namespace kestrin

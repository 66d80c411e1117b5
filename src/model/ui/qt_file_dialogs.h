#pragma once

// The program's open and save dialogs, shown with QFileDialog.

#include "model/file_dialogs.h"

class QWidget;

namespace kestrin {

class QtFileDialogs final : public FileDialogs
{
  public:
    explicit QtFileDialogs(QWidget* owner) : owner_(owner) {}
    std::optional<std::filesystem::path> Ask(const FileDialogRequest& request) override;

  private:
    QWidget* owner_;
};

} // namespace kestrin

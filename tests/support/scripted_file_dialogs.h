#pragma once

// File dialogs for tests: records every request and answers from a script.

#include "model/file_dialogs.h"

#include <deque>
#include <vector>

namespace kestrin {

class ScriptedFileDialogs final : public FileDialogs
{
  public:
    ScriptedFileDialogs() = default;
    ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
    ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;

    // The next dialogs choose these paths in turn; once they are used up
    // every dialog is cancelled.
    void Choose(std::filesystem::path path) { answers_.push_back(std::move(path)); }
    void Cancel() { answers_.push_back(std::nullopt); }

    const std::vector<FileDialogRequest>& Requests() const { return requests_; }

    std::optional<std::filesystem::path> Ask(const FileDialogRequest& request) override
    {
        requests_.push_back(request);
        if (answers_.empty())
            return std::nullopt;
        auto answer = answers_.front();
        answers_.pop_front();
        return answer;
    }

  private:
    std::deque<std::optional<std::filesystem::path>> answers_;
    std::vector<FileDialogRequest> requests_;
};

} // namespace kestrin

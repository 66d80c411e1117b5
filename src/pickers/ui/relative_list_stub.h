#pragma once

// Until the relative lists are built, their windows keep their members and
// tell the user that the list is not available yet; they answer Cancel.
// Tests answer in the user's place through Answer.

#include <QDialog>

#include <functional>

namespace kestrin {

class RelativeListStub : public QDialog
{
  public:
    RelativeListStub(const char* name, QWidget* parent);

    // Called in place of the window's show, modal or not: the result.
    std::function<int(RelativeListStub&)> Answer;

    int exec() override;
    void setVisible(bool visible) override;
};

} // namespace kestrin

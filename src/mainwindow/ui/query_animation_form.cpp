/*
 * Shows a window while long work runs; its button sets the abort flag, and the window stays until
 * the caller hides it.
 */
#include "mainwindow/ui/query_animation_form.h"

#include "mainwindow/query_animation_form_logic.h"
#include "model/anc_desc.h"
#include "model/ui/screen_scale.h"
#include "model/ui/window_made.h"
#include "ui_query_animation_form.h"

namespace kestrin {

// CustomizeWindowHint drops the default title bar controls and WindowTitleHint brings back the
// title alone.
TQueryAnimationForm::TQueryAnimationForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::TQueryAnimationForm>())
{
    ui->setupUi(this);
    connect(ui->AbortButton, &QPushButton::clicked, this, &TQueryAnimationForm::AbortButtonClick);
    WindowMade(*this);
}

TQueryAnimationForm::~TQueryAnimationForm() = default;

void TQueryAnimationForm::ShowWorking(int mode)
{
    const WorkingTexts texts = WorkingTextsForMode(mode);
    ui->Label1->setText(QString::fromStdString(texts.Label));
    ui->AbortButton->setText(QString::fromStdString(texts.Button));
    // The texts vary with the mode, so the window is fitted to them before it is centred by its
    // size.
    adjustSize();
    CentreOnWindow(*this, parentWidget());
    show();
    raise();
    activateWindow();
    // Paints at once, as busy work may keep the event loop from doing it.
    repaint();
}

void TQueryAnimationForm::HideWorking()
{
    hide();
}

void TQueryAnimationForm::AbortButtonClick()
{
    SetAnimationAborted(true);
}

void TQueryAnimationForm::reject() {}

} // namespace kestrin

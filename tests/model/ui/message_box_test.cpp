#include "model/message_box.h"
#include "model/ui/message_dialog.h"
#include "support/qtest_registry.h"
#include "support/scripted_messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace kestrin;

namespace {

// What the user does with the box.
enum class Action { Escape, CloseBox, Press };

// Runs action on the next modal message dialog that comes up.
void WhenDialogShows(const std::function<void(MessageDialog&)>& action)
{
    // The timer lives on the heap because this function returns before any box is up. It has no
    // parent and frees itself once it has found its dialog.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto* dialog = qobject_cast<MessageDialog*>(QApplication::activeModalWidget());
        // A tick that comes before the box is up and visible does nothing, and the next one tries
        // again 5 ms later.
        if (!dialog || !dialog->isVisible())
            return;
        // Stopping before the action matters: an action that runs the event loop would otherwise
        // let another tick act on the same box. deleteLater keeps the timer, and the action held
        // by its connection, alive until this callback has returned.
        timer->stop();
        timer->deleteLater();
        action(*dialog);
    });
    timer->start();
}

// Only Press reads code, so the table rows for the other two actions pass 0.
void Perform(MessageDialog& dialog, Action action, int code)
{
    switch (action) {
    case Action::Escape:
        QTest::keyClick(&dialog, Qt::Key_Escape);
        break;
    case Action::CloseBox:
        dialog.close();
        break;
    case Action::Press:
        // A kind without the wanted button has to fail here, before the pointer is used for the
        // click.
        QVERIFY(dialog.ResultButton(code));
        dialog.ResultButton(code)->click();
        break;
    }
}

} // namespace

class MessageBoxTest : public QObject
{
    Q_OBJECT

  private slots:
    // Qt Test runs this before each test function and each data row, so every row gets its own
    // window and sink. The window comes first, as the sink is built with a pointer to it, and it
    // must be exposed before its frame can be measured.
    void init()
    {
        window_ = std::make_unique<QMainWindow>();
        window_->setGeometry(100, 80, 800, 600);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        sink_ = std::make_unique<QtMessageSink>(window_.get());
        // Replaces the sound with a counter and notes whether a modal box was already up at that
        // moment.
        sink_->InformationSound = [this] {
            ++beeps_;
            // The sound comes before the box is up.
            soundWhileBoxShown_ = QApplication::activeModalWidget() != nullptr;
        };
        // One test object serves all the functions, so counts left by an earlier one must be
        // cleared.
        beeps_ = 0;
        soundWhileBoxShown_ = false;
    }

    // The sink goes first, since it was given a raw pointer to the window.
    void cleanup()
    {
        sink_.reset();
        window_.reset();
    }

    // 7 is the No answer, the same number that the row "yes/no/cancel no" presses and expects.
    void confirmClosedWithEscapeIsNo()
    {
        WhenDialogShows([](MessageDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
        QCOMPARE(sink_->ShowMessageBox("Delete this person?", MkConfirm), 7);
    }

    // The same table runs on the real boxes and on the test script, so the
    // script answers the way the windows do.
    void sameAnswersAsScript_data()
    {
        // The action travels as an int and is cast back to Action by the test that fetches it.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("expected");
        const int esc = int(Action::Escape);
        const int close = int(Action::CloseBox);
        const int press = int(Action::Press);
        // Escape and the close box are different answers. Escape gives 1 on a box with only OK, 2
        // where there is a Cancel button and 7 on a plain yes/no box. The close box gives 2 even
        // on kinds that have no Cancel button.
        QTest::newRow("confirm escape") << 1 << esc << 0 << 7;
        QTest::newRow("confirm close box") << 1 << close << 0 << 2;
        QTest::newRow("confirm yes") << 1 << press << 6 << 6;
        QTest::newRow("warning escape") << 2 << esc << 0 << 1;
        QTest::newRow("information ok") << 3 << press << 1 << 1;
        QTest::newRow("information close box") << 3 << close << 0 << 2;
        QTest::newRow("error escape") << 4 << esc << 0 << 1;
        QTest::newRow("yes/no/cancel escape") << 5 << esc << 0 << 2;
        QTest::newRow("yes/no/cancel no") << 5 << press << 7 << 7;
        QTest::newRow("warning question escape") << 6 << esc << 0 << 7;
        QTest::newRow("warning question yes") << 6 << press << 6 << 6;
    }

    void sameAnswersAsScript()
    {
        QFETCH(int, kind);
        QFETCH(int, action);
        QFETCH(int, code);
        QFETCH(int, expected);

        WhenDialogShows([=](MessageDialog& d) { Perform(d, Action(action), code); });
        QCOMPARE(sink_->ShowMessageBox("Question", kind), expected);

        ScriptedMessages script;
        // Escape queues nothing, so the script's own default must match it: for kind 1 that is 7.
        // Closing the box is scripted as MrNone, which has to come back as 2.
        if (Action(action) == Action::CloseBox)
            script.Answer(MrNone);
        else if (Action(action) == Action::Press)
            script.Answer(code);
        QCOMPARE(script.ShowMessageBox("Question", kind), expected);
        // The script is new for each row, so exactly this one call must have been recorded.
        QCOMPARE(script.Messages().size(), size_t(1));
        QCOMPARE(script.Messages()[0].Kind, kind);
    }

    // Kinds 1 and 5 share caption and icon, as do 2 and 6; only their buttons tell them apart.
    void captionsButtonsAndDefaults_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("defaultButton");
        QTest::addColumn<int>("icon");
        QTest::newRow("1") << 1 << "Confirm" << QStringList{"&Yes", "&No"} << "&Yes"
                           << int(QMessageBox::Question);
        QTest::newRow("2") << 2 << "Warning" << QStringList{"OK"} << "OK"
                           << int(QMessageBox::Warning);
        QTest::newRow("3") << 3 << "Information" << QStringList{"OK"} << "OK"
                           << int(QMessageBox::Information);
        QTest::newRow("4") << 4 << "Error" << QStringList{"OK"} << "OK"
                           << int(QMessageBox::Critical);
        QTest::newRow("5") << 5 << "Confirm" << QStringList{"&Yes", "&No", "Cancel"} << "&Yes"
                           << int(QMessageBox::Question);
        QTest::newRow("6") << 6 << "Warning" << QStringList{"&Yes", "&No"} << "&Yes"
                           << int(QMessageBox::Warning);
    }

    void captionsButtonsAndDefaults()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(QStringList, buttons);
        QFETCH(QString, defaultButton);
        QFETCH(int, icon);
        // The dialog is built but never run, so no timer is needed here.
        const auto dialog = CreateMessageDialog("text", kind, window_.get());
        QCOMPARE(dialog->windowTitle(), caption);
        QCOMPARE(int(dialog->icon()), icon);
        QStringList texts;
        for (QAbstractButton* b : dialog->buttons())
            texts << b->text();
        // The order of buttons in a box depends on the platform's style, so both lists are sorted
        // and only the set of texts counts.
        texts.sort();
        buttons.sort();
        QCOMPARE(texts, buttons);
        QVERIFY(dialog->defaultButton());
        QCOMPARE(dialog->defaultButton()->text(), defaultButton);
    }

    // With Qt's automatic text format the tags would be taken as rich text and vanish from view;
    // plain text shows them as they were typed.
    void textFromDatabaseIsNotMarkup()
    {
        const auto dialog =
            CreateMessageDialog("<b>Smith</b> & <i>sons</i>", MkInformation, nullptr);
        QCOMPARE(dialog->textFormat(), Qt::PlainText);
    }

    // Return presses the default button, OK, which answers 1. The second box leaves the count at
    // 1, so an information box adds no sound although the hook is named InformationSound.
    void errorBoxSoundsOnceBeforeItShows()
    {
        WhenDialogShows([](MessageDialog& d) { QTest::keyClick(&d, Qt::Key_Return); });
        QCOMPARE(ReportModuleError(*sink_, "pr_pindex", 3, 2), 1);
        QCOMPARE(beeps_, 1);
        QVERIFY(!soundWhileBoxShown_);

        WhenDialogShows([](MessageDialog& d) { QTest::keyClick(&d, Qt::Key_Return); });
        sink_->ShowMessageBox("Notice", MkInformation);
        QCOMPARE(beeps_, 1);
    }

    void placedCentredOverMainWindow()
    {
        QPoint shownAt;
        // The position is read while the box is up, then compared with a fresh calculation for the
        // same text and window.
        WhenDialogShows([&](MessageDialog& d) {
            shownAt = d.pos();
            d.ResultButton(MrOk)->click();
        });
        sink_->ShowMessageBox("Saved.", MkInformation);
        int left = 0;
        int top = 0;
        CalcMessageDialogPos("Saved.", window_.get(), left, top);
        QCOMPARE(shownAt, QPoint(left, top));
        // Centred over the window when the window is the larger.
        const QRect frame = window_->frameGeometry();
        // A smaller box centred on the window starts right of the window's left edge but left of
        // its centre, and likewise from the top.
        QVERIFY(left > frame.left() && left < frame.center().x());
        QVERIFY(top > frame.top() && top < frame.center().y());
    }

    void checkBoxQuestionDefaultAndState()
    {
        CheckBoxMessage question;
        question.Text = "Replace the file?";
        question.Caption = "Export";
        question.Type = DialogType::Warning;
        question.Buttons = MbYes | MbNo;
        question.CheckCaption = "Do not ask again";
        // One character past the limit: a hint of 151 characters sets the tooltip to 10000 ms,
        // while the 150 used further down leaves -1, Qt's value for its own timing.
        question.Hint = std::string(151, 'h');
        question.DefaultResult = MrNo;

        bool sawDefaultNo = false;
        bool sawFocusNo = false;
        int tooltipDuration = 0;
        QString title;
        WhenDialogShows([&](MessageDialog& d) {
            sawDefaultNo =
                d.defaultButton() == d.ResultButton(MrNo) && !d.ResultButton(MrYes)->isDefault();
            sawFocusNo = d.focusWidget() == d.ResultButton(MrNo);
            tooltipDuration = d.checkBox()->toolTipDuration();
            title = d.windowTitle();
            QVERIFY(!d.checkBox()->isChecked());
            d.checkBox()->setChecked(true);
            // Return takes the default, No, so the call answers 7. The tick set just before must
            // still reach the caller, whatever the answer.
            QTest::keyClick(&d, Qt::Key_Return);
        });
        bool checked = false;
        QCOMPARE(sink_->ShowMessageWithCheckBox(question, checked), 7);
        QVERIFY(checked);
        QVERIFY(sawDefaultNo);
        QVERIFY(sawFocusNo);
        QCOMPARE(tooltipDuration, 10000);
        QCOMPARE(title, QString("Export"));

        question.Hint = std::string(150, 'h');
        // Without a caption the title falls back to the one for the dialog type, here "Warning".
        question.Caption.clear();
        WhenDialogShows([&](MessageDialog& d) {
            tooltipDuration = d.checkBox()->toolTipDuration();
            title = d.windowTitle();
            // checked is still true from the first run, so finding it false afterwards shows that
            // the new state was written back.
            d.checkBox()->setChecked(false);
            d.ResultButton(MrYes)->click();
        });
        QCOMPARE(sink_->ShowMessageWithCheckBox(question, checked), 6);
        QVERIFY(!checked);
        QCOMPARE(tooltipDuration, -1);
        QCOMPARE(title, QString("Warning"));
    }

  private:
    // Declared before the sink so that, if cleanup has not run, the sink is still destroyed first.
    std::unique_ptr<QMainWindow> window_;
    std::unique_ptr<QtMessageSink> sink_;
    int beeps_ = 0;
    bool soundWhileBoxShown_ = false;
};

KESTRIN_QTEST_MAIN(MessageBoxTest)
#include "message_box_test.moc"

/*
 * Drives the search dialog through its menu actions and controls, which are looked up by object
 * name, and checks both what the controls show and what Results() holds. The init slot fills the
 * database with two people and three facts, so finding all facts gives three rows. The tests cover
 * the defaults, the ready-made searches, the pattern builder, sorting, reopening and a faulty
 * pattern. Controls only borrows its pointers, so it must not be used after its dialog is gone.
 */
#include "maintenance/ui/find_dlg.h"
#include "reports/framework/ui/report_dispatcher.h"

#include "model/services.h"
#include "support/qtest_registry.h"
#include "support/scripted_messages.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

// Searches the owner's whole object tree and gives null for an unknown name. Callers that trigger
// the result at once depend on the exact name.
QAction* ActionNamed(QObject& owner, const char* name)
{
    return owner.findChild<QAction*>(QLatin1String(name));
}

// The form's controls by their names.
struct Controls
{
    explicit Controls(QObject& dlg)
        : ObjectsCheckListBox(Find<QListWidget>(dlg, "ObjectsCheckListBox")),
          AttributesCheckListBox(Find<QListWidget>(dlg, "AttributesCheckListBox")),
          SearchTypePlain(Find<QRadioButton>(dlg, "SearchTypePlain")),
          SearchTypeRegex(Find<QRadioButton>(dlg, "SearchTypeRegex")),
          SearchCaseIgnore(Find<QRadioButton>(dlg, "SearchCaseIgnore")),
          WithComboBox(Find<QComboBox>(dlg, "WithComboBox")),
          WithoutComboBox(Find<QComboBox>(dlg, "WithoutComboBox")),
          DateDisplay(Find<QLineEdit>(dlg, "DateDisplay")),
          REButton(Find<QToolButton>(dlg, "REButton")),
          MatchCountLabel(Find<QLabel>(dlg, "MatchCountLabel")),
          NewSearchButton(Find<QPushButton>(dlg, "NewSearchButton")),
          ResultsListView(Find<QTableView>(dlg, "ResultsListView")),
          ContextRichEdit(Find<QTextBrowser>(dlg, "ContextRichEdit"))
    {
    }
    // The lookup needs both the name and the widget type to match. A miss ends the whole test run
    // with the name in the message, so the constructor never stores a null pointer.
    template <class W> static W* Find(QObject& dlg, const char* name)
    {
        W* widget = dlg.findChild<W*>(QLatin1String(name));
        if (widget == nullptr)
            qFatal("no control %s", name);
        return widget;
    }
    QListWidget* ObjectsCheckListBox;
    QListWidget* AttributesCheckListBox;
    QRadioButton* SearchTypePlain;
    QRadioButton* SearchTypeRegex;
    QRadioButton* SearchCaseIgnore;
    QComboBox* WithComboBox;
    QComboBox* WithoutComboBox;
    QLineEdit* DateDisplay;
    QToolButton* REButton;
    QLabel* MatchCountLabel;
    QPushButton* NewSearchButton;
    QTableView* ResultsListView;
    QTextBrowser* ContextRichEdit;
};

// Joins label and date so that one comparison checks the order of rows; a fact without a date ends
// in a bare bar, as in "Blessing|".
std::vector<std::string> Labels(const TFindDlg& dlg)
{
    std::vector<std::string> labels;
    for (const GenSearch& r : dlg.Results())
        labels.push_back(r.Label + "|" + r.Date.GetText());
    return labels;
}

} // namespace

// Qt Test runs each private slot as a test, with init before and cleanup after it. The database
// object is shared by all of them, so cleanup has to close it before init fills it again.
class FindDlgTest : public QObject
{
    Q_OBJECT

  private slots:
    void init()
    {
        home_ = UseTempHome("kestrin-find-dlg");
        EditScope scope(db_);
        StoreBuilder b(scope.Store());
        ann_ = b.Woman("Ann", "Oak");
        bob_ = b.Man("Bob", "Oak");
        b.Fact(ann_, 5, DayDate(1900), "Oakham");
        b.Fact(bob_, 5, DayDate(1850), "Oak Hill");
        b.Fact(bob_, 6, GenDate{}, "Oakley");
    }
    void cleanup()
    {
        // A test may have put in a message service that lived on its own stack and is gone by now,
        // so the default services come back before the database is used again.
        db_.UseServices(Services());
        db_.Close();
        fs::remove_all(home_);
    }

    void firstShowDefaultsAndTheReportIsOffered()
    {
        ReportGeneratorRegistry generators;
        const ReportSettings settings;
        ReportDispatcher reports(db_, {}, generators, settings);
        TFindDlg dlg(db_, {});
        // The dispatcher is declared before the dialog and so outlives it. Once it is handed over,
        // the registry must know the report on search results.
        dlg.SetReportDispatcher(&reports);
        QVERIFY(generators.Has(SearchResultsReportId));
        dlg.show();
        Controls f(dlg);
        QCOMPARE(f.ObjectsCheckListBox->count(), 6);
        QCOMPARE(f.ObjectsCheckListBox->item(0)->checkState(), Qt::Checked);
        for (int i = 1; i < 6; ++i)
            QCOMPARE(f.ObjectsCheckListBox->item(i)->checkState(), Qt::Unchecked);
        QCOMPARE(f.AttributesCheckListBox->count(), 5);
        QCOMPARE(f.AttributesCheckListBox->item(0)->text(), QString("Names"));
        // Row 0 is a heading that names the kind and has no check box, so the loop over the
        // attributes starts at 1.
        QVERIFY(!(f.AttributesCheckListBox->item(0)->flags() & Qt::ItemIsUserCheckable));
        for (int i = 1; i < 5; ++i)
            QCOMPARE(f.AttributesCheckListBox->item(i)->checkState(), Qt::Checked);
        QVERIFY(f.SearchTypePlain->isChecked());
        QVERIFY(f.SearchCaseIgnore->isChecked());
        QCOMPARE(f.DateDisplay->toolTip(), QString("Ignore dates"));
        QVERIFY(!f.REButton->isEnabled());
        QCOMPARE(f.MatchCountLabel->text(), QString("0 items found"));
        QVERIFY(f.NewSearchButton->isEnabled());
        QVERIFY(ActionNamed(dlg, "Reportresults1") != nullptr);
    }

    void findAllSourcesThenResetToDefaults()
    {
        TFindDlg dlg(db_, {});
        dlg.show();
        ActionNamed(dlg, "Findallfacts1")->trigger();
        QCOMPARE(dlg.Results().size(), size_t(3));
        ActionNamed(dlg, "Findallsources1")->trigger();
        Controls f(dlg);
        // Each attribute has one bit, so 15 (1+2+4+8) means all four are ticked. After the reset
        // below, sources have 13 (1+4+8): the attribute with bit 2 is off by default, although
        // names keep all four.
        QCOMPARE(dlg.AttributeMask(SearchSources), 15u);
        QVERIFY(f.SearchTypeRegex->isChecked());
        QCOMPARE(f.WithComboBox->currentText(), QString(".*"));
        QVERIFY(!f.WithoutComboBox->isEnabled());
        QCOMPARE(f.ObjectsCheckListBox->currentRow(), 3);
        QCOMPARE(f.ObjectsCheckListBox->item(3)->checkState(), Qt::Checked);
        QCOMPARE(f.ObjectsCheckListBox->item(1)->checkState(), Qt::Unchecked);

        ActionNamed(dlg, "Resettodefaults1")->trigger();
        QCOMPARE(dlg.AttributeMask(SearchSources), 13u);
        QCOMPARE(dlg.AttributeMask(SearchNames), 15u);
        QVERIFY(f.SearchTypePlain->isChecked());
        QVERIFY(f.WithComboBox->currentText().isEmpty());
        QVERIFY(f.WithoutComboBox->isEnabled());
        QCOMPARE(f.ObjectsCheckListBox->item(0)->checkState(), Qt::Checked);
        QCOMPARE(f.ObjectsCheckListBox->item(3)->checkState(), Qt::Unchecked);
    }

    void builderInsertsAtTheCaretAndRangeShowsOr()
    {
        TFindDlg dlg(db_, {});
        dlg.show();
        QLineEdit* edit = Controls(dlg).WithComboBox->lineEdit();
        edit->setText("abc");
        edit->setCursorPosition(1);
        ActionNamed(*dlg.REPopupMenu(), "Anysingledigit1")->trigger();
        // The caret stood after the "a". The two characters of the token go in there and the caret
        // moves behind them, from 1 to 3, so that typing can go on.
        QCOMPARE(edit->text(), QString("a\\dbc"));
        QCOMPARE(edit->cursorPosition(), 3);

        dlg.ApplyDateLimit(MakeDate(Part(1900, 0, 0, 2), Part(1910, 0, 0, 3), GenDate::Range));
        QVERIFY2(dlg.DateLimitText().find(" OR ") != std::string::npos,
                 dlg.DateLimitText().c_str());
        // An empty date lifts the limit and brings back the text of the first show.
        dlg.ApplyDateLimit(GenDate{});
        QCOMPARE(dlg.DateLimitText(), std::string("Ignore dates"));
    }

    void headerClickedTwiceSortsBothWays()
    {
        TFindDlg dlg(db_, {});
        dlg.show();
        ActionNamed(dlg, "Findallfacts1")->trigger();
        QHeaderView* header = Controls(dlg).ResultsListView->horizontalHeader();
        // Selects a row first, so that the checks after the click prove that sorting drops the
        // selection and empties the context pane.
        Controls(dlg).ResultsListView->selectRow(0);
        emit header->sectionClicked(2);
        QCOMPARE(Labels(dlg), (std::vector<std::string>{"Birth|1850", "Birth|1900", "Blessing|"}));
        QVERIFY(!Controls(dlg).ResultsListView->selectionModel()->hasSelection());
        QVERIFY(Controls(dlg).ContextRichEdit->toPlainText().isEmpty());
        // The second click on the same column turns the order round, but just for dated facts:
        // 1850 and 1900 change places while the undated blessing stays last both times.
        emit header->sectionClicked(2);
        QCOMPARE(Labels(dlg), (std::vector<std::string>{"Birth|1900", "Birth|1850", "Blessing|"}));
        emit header->sectionClicked(0);
        QCOMPARE(Labels(dlg).back(), std::string("Blessing|"));
    }

    void reopeningReselectsTheLastRecordUnlessItIsGone()
    {
        TFindDlg dlg(db_, {});
        dlg.show();
        ActionNamed(dlg, "Findallfacts1")->trigger();
        Controls(dlg).ResultsListView->selectRow(1);
        QVERIFY(!Controls(dlg).ContextRichEdit->toPlainText().isEmpty());
        // Takes a copy now, because accept empties the results.
        const RecordRef chosen = dlg.Results()[1].Record;
        dlg.accept();
        QVERIFY(dlg.Results().empty());
        QCOMPARE(dlg.SelectedRecord(), chosen);
        QCOMPARE(dlg.SelectedKind(), int(GenSearch::PersonalFactKind));

        // Showing the dialog again repeats the search and looks for the chosen record, not for its
        // old row number.
        dlg.show();
        const QModelIndexList rows =
            Controls(dlg).ResultsListView->selectionModel()->selectedRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(dlg.Results()[static_cast<size_t>(rows.front().row())].Record, chosen);

        // Removing a record drops the results; the record is not chosen again.
        {
            EditScope scope(db_);
            scope.Store().EraseFact(scope.Store().PersonalFacts, chosen.As<GenFact>());
        }
        QVERIFY(dlg.Results().empty());
        dlg.reject();
        QVERIFY(dlg.SelectedRecord().Empty());
        dlg.show();
        QVERIFY(!Controls(dlg).ResultsListView->selectionModel()->hasSelection());
        // Of the three facts one was erased, and the search that runs on opening finds the other
        // two.
        QCOMPARE(dlg.Results().size(), size_t(2));
    }

    // The group in "a(" is not closed, so the pattern cannot be compiled. The search for all facts
    // comes first to fill the list; otherwise an empty list would not show that the failed search
    // cleared it.
    void badPatternEmptiesTheListAndShowsNone()
    {
        ScriptedMessages messages;
        db_.UseServices(Services().Use(messages));
        TFindDlg dlg(db_, {});
        dlg.show();
        ActionNamed(dlg, "Findallfacts1")->trigger();
        Controls(dlg).WithComboBox->setEditText("a(");
        dlg.NewSearchButtonClick();
        QVERIFY(dlg.Results().empty());
        QCOMPARE(Controls(dlg).MatchCountLabel->text(), QString("0 items found"));
        QVERIFY(messages.LastText().find("regular expression") != std::string::npos);
    }

  private:
    fs::path home_;
    Database db_;
    RecordId ann_ = 0;
    RecordId bob_ = 0;
};

KESTRIN_QTEST_MAIN(FindDlgTest)
#include "find_dlg_test.moc"

// The hover tip filter: rich tips over person buttons, age tips over the
// pages' list cells, and no tip where there is nothing to say.

#include "mainwindow/ui/page_models.h"
#include "mainwindow/ui/rich_tip_filter.h"
#include "model/clock.h"
#include "model/ui/held_id.h"
#include "model/vital_dates.h"
#include "support/qtest_registry.h"
#include "support/store_builder.h"

#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>

using namespace kestrin;

// The slots share one database, filled once in initTestCase, and the picture that the thumbnail
// slot attaches to Mary stays in it for the slots after. A slot installs its own filter on the
// application; Qt drops an event filter when that object is destroyed, so the filters do not pile
// up.
class RichTipFilterTest : public QObject
{
    Q_OBJECT

  private:
    Database db;
    RecordId dad = 0, mum = 0, kid = 0, family = 0;
    // Holds today at 1 June 2000, so that ages counted up to today do not change with the day the
    // test runs.
    FixedClock clock{ClockDateTime{2000, 6, 1}};

    // A tip asked for at a point of the widget.
    static void Hover(QWidget* widget, const QPoint& at)
    {
        // The event carries the point twice, in the widget's and in screen coordinates. sendEvent
        // delivers it before returning, so it may live on the stack and the caller can look at the
        // tip straight away.
        QHelpEvent event(QEvent::ToolTip, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
    }

  private slots:
    void initTestCase()
    {
        db.UseClock(clock);
        RecordStore store;
        StoreBuilder b(store);
        dad = b.Man("John", "Smith");
        mum = b.Woman("Mary", "Jones");
        // Ann's birth below is exactly 30 years later, which gives the age expected in the child
        // list.
        b.Fact(dad, 5, DayDate(1870, 5, 1), "York");
        family = b.Family(dad, mum);
        kid = b.Person("Ann", "Smith", 2);
        b.Fact(kid, 5, DayDate(1900, 5, 1));
        b.Child(family, kid);
        b.Child(family, b.Person("Undated", "Smith"));
        db.ReplaceContents(store);
        db.SetCurrentPerson(kid);
        db.SetCurrentFamily(family);
    }

    void ButtonShowsRichTipWithItsTimeout()
    {
        RichTipFilter filter(db);
        qApp->installEventFilter(&filter);
        QWidget window;
        window.setObjectName("KestrinForm");
        auto* button = new QToolButton(&window);
        button->setObjectName("PrimeFatherSpeedButton");
        button->setToolTip("Go to the prime's father");
        // Ties John's record to the button. The rich tip is made from that record, not from the
        // tool tip text set above.
        SetHeldId(button, dad);
        window.show();

        Hover(button, QPoint(3, 3));
        // A reference, because the second hover below refills this same window.
        TipWindow& tip = filter.Window();
        QVERIFY(tip.isVisible());
        QCOMPARE(tip.TimeoutMs(), RichTipTimeoutMs);
        QCOMPARE(tip.MaxWidth(), PersonTipWidth);
        QVERIFY2(tip.toPlainText().contains("Father: Smith, John"), qPrintable(tip.toPlainText()));
        QVERIFY(tip.toPlainText().contains("Birth: 1 May 1870, York."));

        // Without the options the button's own tip, read as markup.
        filter.Options = [] {
            TipOptions options;
            // With these three off there is nothing rich left to show, so the filter falls back to
            // the button's text. There "<br>" has to become a line break, while the lone "&" must
            // survive.
            options.Evidence = options.PersonalInfo = options.ImmediateFamily = false;
            return options;
        };
        button->setToolTip("Line one<br>Tom & Jerry");
        Hover(button, QPoint(3, 3));
        QCOMPARE(tip.toPlainText(), QString("Line one\nTom & Jerry"));
        QCOMPARE(tip.TimeoutMs(), PlainTipTimeoutMs);

        // The tip window reads no file a text names.
        QCOMPARE(tip.loadResource(QTextDocument::ImageResource, QUrl("file:///etc/passwd")),
                 QVariant());
    }

    void ThumbnailIsReadOnceAndReused()
    {
        QTemporaryDir folder;
        const QString picture = folder.filePath("face.jpg");
        QImage image(400, 200, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QVERIFY(image.save(picture, "JPEG"));
        {
            // The edit has a block of its own so that its scope is closed before the filter reads
            // the database.
            EditScope scope(db);
            StoreBuilder b(scope.Store());
            b.Attachment(mum, picture.toStdString()).SetReportTag();
        }

        RichTipFilter filter(db);
        qApp->installEventFilter(&filter);
        filter.Options = [] {
            TipOptions options;
            options.Thumbnails = true;
            options.ThumbWidth = 100;
            options.ThumbHeight = 1000;
            return options;
        };
        QWidget window;
        window.setObjectName("KestrinForm");
        auto* button = new QToolButton(&window);
        button->setObjectName("PrimeMotherSpeedButton");
        SetHeldId(button, mum);
        window.show();

        // The second round must find the picture again without reading the file, so FilesRead
        // stays at 1.
        for (int i = 0; i < 2; ++i) {
            Hover(button, QPoint(3, 3));
            const QVariant shown = filter.Window().document()->resource(
                QTextDocument::ImageResource, QUrl(QString::fromLatin1(TipThumbnailName.data())));
            // The picture keeps its proportions and the width is the tighter limit: 400 to 100 is
            // a quarter, so 200 becomes 50, far below the height limit of 1000.
            QCOMPARE(shown.value<QImage>().size(), QSize(100, 50));
        }
        QVERIFY(filter.Window().toHtml().contains("PERSONTHUMB"));
        QCOMPARE(filter.Thumbnails().FilesRead(), 1);
    }

    void FactDateCellShowsTheAge()
    {
        RichTipFilter filter(db);
        qApp->installEventFilter(&filter);
        QTableView view;
        view.setObjectName("P_FactsListView");
        FactsModel model(&view);
        model.SetRows(FactRows(db.Store(), kid, false));
        view.setModel(&model);
        view.resize(400, 200);
        view.show();
        // The cell's rectangle is taken from the view's layout, so the view has to be on screen
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        const QRect date = view.visualRect(model.index(0, 1));
        // visualRect gives viewport coordinates, so the event goes to the viewport and not to the
        // view.
        Hover(view.viewport(), date.center());
        QVERIFY(filter.Window().isVisible());
        QCOMPARE(filter.Window().toPlainText(), QString("born 100 years ago"));
    }

    void ChildBornCellWithoutBirthDateShowsNoTip()
    {
        RichTipFilter filter(db);
        qApp->installEventFilter(&filter);
        // Filled once and used by both the model and ChildLinkAt, so a row number means the same
        // child to the view and to the filter.
        ChildInfoList children;
        for (const auto& [key, link] : db.Store().ChildLinks.Range(family)) {
            ChildInfo info;
            // ChildInfo holds pointers to non-const records, while the store is read-only here;
            // this slot changes nothing through them.
            info.Link = const_cast<GenChild*>(&link);
            info.Person = const_cast<GenPerson*>(db.Store().People.Find(link.PersonID));
            GetBirthDeathDates(db.Store().PersonalFacts, info.BirthDate, info.DeathDate,
                               link.PersonID);
            children.push_back(info);
        }
        filter.ChildLinkAt = [&](int row) -> const GenChild* {
            return row >= 0 && row < int(children.size()) ? children[row].Link : nullptr;
        };
        QTableView view;
        view.setObjectName("F_ChildListView");
        ChildrenModel model(db.Store(), children);
        view.setModel(&model);
        view.resize(500, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        // Row 0 is Ann: from John's birth on 1 May 1870 to hers on 1 May 1900 is 30 years.
        Hover(view.viewport(), view.visualRect(model.index(0, 1)).center());
        QVERIFY(filter.Window().isVisible());
        QVERIFY2(filter.Window().toPlainText().contains("Prime's age: 30"),
                 qPrintable(filter.Window().toPlainText()));

        // The tip from the row above is still up, so this also checks that a cell with nothing to
        // say hides it.
        Hover(view.viewport(), view.visualRect(model.index(1, 1)).center());
        QVERIFY(!filter.Window().isVisible());

        // The same child in another column does get a tip, so it is the empty date and not the row
        // that suppressed it.
        Hover(view.viewport(), view.visualRect(model.index(1, 3)).center());
        QVERIFY(filter.Window().toPlainText().startsWith("Double-click to display"));
    }
};

KESTRIN_QTEST_MAIN(RichTipFilterTest)
#include "rich_tip_filter_test.moc"

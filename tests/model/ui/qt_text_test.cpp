// Text pasted into an editor reaches a record without the characters the
// database file cannot hold.

#include "model/ui/qt_text.h"
#include "support/qtest_registry.h"

#include <QLineEdit>
#include <QtTest>

using namespace kestrin;

class QtTextTest : public QObject
{
    Q_OBJECT

  private slots:
    void PastedControlCharactersBecomeReplacementCharacters()
    {
        const std::string fffd = "\xEF\xBF\xBD";
        QString pasted = QStringLiteral("Mid");
        pasted += QChar(u'\0');
        pasted += QStringLiteral("dle");
        pasted += QChar(char16_t(0x07));
        pasted += QChar(char16_t(0xFFFE));
        pasted += QStringLiteral("\tend");
        QLineEdit edit;
        edit.setText(pasted);
        const std::string text = FromQString(edit.text());
        QCOMPARE(text, "Mid" + fffd + "dle" + fffd + fffd + "\tend");
        // A lone surrogate, which QString can hold, never comes through.
        QString lone = QStringLiteral("a");
        lone += QChar(char16_t(0xD800));
        QVERIFY(FromQString(lone).find("\xED\xA0\x80") == std::string::npos);
        QCOMPARE(FromQString(QStringLiteral("plain \u00e9")), std::string("plain \xC3\xA9"));
    }
};

KESTRIN_QTEST_MAIN(QtTextTest)
#include "qt_text_test.moc"

#include "pickers/ui/picker_detail.h"

#include "text/win1252.h"

#include <QColor>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace kestrin {

namespace {

class SummaryRtfReader
{
  public:
    SummaryRtfReader(std::string_view rtf, QTextCursor& cursor) : rtf(rtf), cursor(cursor) {}

    void Read()
    {
        std::vector<QTextCharFormat> groups;
        QTextCharFormat format;
        while (pos < rtf.size()) {
            const char c = rtf[pos];
            if (c == '{') {
                ++pos;
                groups.push_back(format);
                if (rtf.substr(pos).starts_with("\\colortbl"))
                    ReadColourTable();
                continue;
            }
            if (c == '}') {
                ++pos;
                if (!groups.empty()) {
                    format = groups.back();
                    groups.pop_back();
                }
                continue;
            }
            if (c == '\\') {
                ReadControl(format);
                continue;
            }
            ++pos;
            if (c == '\r' || c == '\n')
                continue;
            Append(std::string(1, c), format);
        }
    }

  private:
    void Append(const std::string& text, const QTextCharFormat& format)
    {
        cursor.insertText(QString::fromStdString(text), format);
    }

    // "{\colortbl ;\red0\green0\blue255;...}" with the group's '{' read.
    void ReadColourTable()
    {
        int red = 0;
        int green = 0;
        int blue = 0;
        pos += 9;
        while (pos < rtf.size() && rtf[pos] != '}') {
            if (rtf[pos] == ';') {
                colours.push_back(QColor(red, green, blue));
                red = green = blue = 0;
                ++pos;
            } else if (rtf[pos] == '\\') {
                ++pos;
                std::string word;
                while (pos < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[pos])))
                    word += rtf[pos++];
                const int value = ReadNumber().value_or(0);
                if (word == "red")
                    red = value;
                else if (word == "green")
                    green = value;
                else if (word == "blue")
                    blue = value;
            } else {
                ++pos;
            }
        }
    }

    std::optional<int> ReadNumber()
    {
        size_t start = pos;
        if (pos < rtf.size() && rtf[pos] == '-')
            ++pos;
        while (pos < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[pos])))
            ++pos;
        if (pos == start || (pos == start + 1 && rtf[start] == '-'))
            return std::nullopt;
        return std::stoi(std::string(rtf.substr(start, pos - start)));
    }

    void ReadControl(QTextCharFormat& format)
    {
        ++pos; // the backslash
        if (pos >= rtf.size())
            return;
        const char c = rtf[pos];
        if (c == '\\' || c == '{' || c == '}') {
            ++pos;
            Append(std::string(1, c), format);
            return;
        }
        if (c == '~') {
            ++pos;
            Append("\xC2\xA0", format);
            return;
        }
        if (c == '\'') {
            const std::string hex(rtf.substr(pos + 1, 2));
            pos += 3;
            std::string utf8;
            AppendUtf8(utf8, FromWin1252(static_cast<unsigned char>(
                                 std::strtol(hex.c_str(), nullptr, 16))));
            Append(utf8, format);
            return;
        }
        std::string word;
        while (pos < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[pos])))
            word += rtf[pos++];
        const std::optional<int> number = ReadNumber();
        if (pos < rtf.size() && rtf[pos] == ' ')
            ++pos;
        if (word == "b")
            format.setFontWeight(number.value_or(1) == 0 ? QFont::Normal : QFont::Bold);
        else if (word == "ul")
            format.setFontUnderline(number.value_or(1) != 0);
        else if (word == "ulnone")
            format.setFontUnderline(false);
        else if (word == "i")
            format.setFontItalic(number.value_or(1) != 0);
        else if (word == "cf") {
            const int index = number.value_or(0);
            if (index > 0 && static_cast<size_t>(index) < colours.size())
                format.setForeground(colours[static_cast<size_t>(index)]);
            else
                format.clearForeground();
        } else if (word == "line" || word == "par")
            cursor.insertText("\n", format);
        else if (word == "tab")
            cursor.insertText("\t", format);
        else if (word == "ldblquote")
            Append("\xE2\x80\x9C", format);
        else if (word == "rdblquote")
            Append("\xE2\x80\x9D", format);
        else if (word == "u" && number) {
            int32_t value = *number;
            if (value < 0)
                value += 65536;
            std::string utf8;
            AppendUtf8(utf8, static_cast<char32_t>(value));
            Append(utf8, format);
            if (pos < rtf.size() && rtf[pos] == '?')
                ++pos;
        }
    }

    std::string_view rtf;
    QTextCursor& cursor;
    size_t pos = 0;
    std::vector<QColor> colours; // entry 0 is the default colour, \cf1 the next
};

} // namespace

void ClearPickerDetail(QTextEdit* pane)
{
    pane->clear();
    pane->moveCursor(QTextCursor::Start);
}

void ShowPickerDetail(QTextEdit* pane, std::string_view rtf)
{
    pane->clear();
    QTextCursor cursor(pane->document());
    SummaryRtfReader(rtf, cursor).Read();
    pane->moveCursor(QTextCursor::Start);
}

} // namespace kestrin

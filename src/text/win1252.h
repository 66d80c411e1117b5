#pragma once

// The one mapping between characters and Windows-1252 bytes, and the UTF-8
// helpers built on it. Text is UTF-8 everywhere; rules that older files and
// formats state on byte values 0x80-0xFF apply to the character the byte
// stands for in Windows-1252.

#include <string>
#include <string_view>

namespace kestrin {

// The Windows-1252 byte of a character, or -1 when the code page has none.
int ToWin1252(char32_t cp);

// The character a Windows-1252 byte stands for. The five bytes the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the
// same value, so that every byte survives a round trip.
char32_t FromWin1252(unsigned char byte);

// Decodes the character at pos and moves pos past it. A byte that does not
// start a valid UTF-8 sequence decodes as its Windows-1252 character, one
// byte at a time, so no input is ever lost or read past its end.
char32_t NextCodePoint(std::string_view text, size_t& pos);

void AppendUtf8(std::string& out, char32_t cp);

// Bytes in Windows-1252 to UTF-8.
std::string Win1252ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1252 bytes. Returns false when a character has no byte in
// the code page; it is written as '?'.
bool Utf8ToWin1252(std::string_view text, std::string& out);

// True when every character of text has a Windows-1252 byte.
bool FitsWin1252(std::string_view text);

bool IsValidUtf8(std::string_view text);

// Text read from an older file: UTF-8 when it is valid UTF-8, otherwise
// Windows-1252.
std::string DecodeLegacyText(std::string_view bytes);

} // namespace kestrin

#pragma once
// Conversion between the records' GBK text bytes and Qt strings.

#include <QByteArray>
#include <QString>
#include <cstddef>

// Decodes NUL-terminated GBK text of at most `size` bytes. A double-byte
// character cut in half at the end shows as nothing; invalid bytes are
// dropped.
QString GbkToQString(const char* text, size_t size);

template <size_t N>
QString GbkToQString(const char (&field)[N]) { return GbkToQString(field, N); }

// Encodes to GBK; characters GBK cannot hold become '?'.
QByteArray QStringToGbk(const QString& text);

// Stores text into a fixed field: at most N-1 bytes, never half a
// double-byte character, NUL-terminated, the rest zero.
void QStringToGbkField(const QString& text, char* field, size_t size);

template <size_t N>
void QStringToGbkField(const QString& text, char (&field)[N]) { QStringToGbkField(text, field, N); }

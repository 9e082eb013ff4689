#pragma once
// The edit engine's clipboard on QClipboard: the bytes travel as QMimeData
// under the format name. The level of the item on the clipboard is cached
// and read again only after the clipboard has changed.

#include <QObject>

#include "clipboardport.h"

class CQtClipboardPort : public QObject, public ClipboardPort {
    Q_OBJECT
public:
    explicit CQtClipboardPort(QObject* parent = nullptr);

    bool SetData(const char* format, std::vector<uint8_t> bytes) override;
    bool GetData(const char* format, std::vector<uint8_t>& bytes) override;
    int GetEditLevel() override;

private:
    bool m_bLevelValid = false;
    int m_nLevel = -1;
};

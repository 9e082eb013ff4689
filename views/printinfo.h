#pragma once
// One print or preview run as the view's print steps see it: the printer,
// whether it is a preview, the page range and the page being drawn
// (counted from 1), and whether the run goes on (false once it was stopped
// before its last page).

class QPrinter;

struct CPrintInfo {
    QPrinter* m_pPrinter = nullptr;
    bool m_bPreview = false;
    int m_nCurPage = 1;
    bool m_bContinuePrinting = true;

    void SetMaxPage(int page) { m_nMaxPage = page; }
    int GetMaxPage() const { return m_nMaxPage; }
    int GetMinPage() const { return 1; }

private:
    int m_nMaxPage = 0;
};

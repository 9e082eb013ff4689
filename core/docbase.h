#pragma once
// A small document/view layer: a document knows its views, its modified
// state, its path and its title, and refreshes every view but the sender.

#include <cstdint>
#include <string>
#include <vector>

class CDocBase;

// A view attached to a document.
class CViewBase {
public:
    virtual ~CViewBase() = default;
    // Called by CDocBase::UpdateAllViews for every view but the sender.
    virtual void OnUpdate(CViewBase* sender, intptr_t hint, void* hintObject) = 0;
    // Stores what the user typed or picked in a cell and has not been
    // stored yet (a text editor or a date, time or list picker still open,
    // or a text editor that ended with its report on the way) as its own
    // step, before a command, a click elsewhere or closing the window acts.
    // True when something was stored.
    virtual bool StoreOpenEdit() { return false; }
};

class CDocBase {
public:
    CDocBase() = default;
    virtual ~CDocBase() = default;
    CDocBase(const CDocBase&) = delete;
    CDocBase& operator=(const CDocBase&) = delete;

    void AddView(CViewBase* view);
    void RemoveView(CViewBase* view);
    const std::vector<CViewBase*>& GetViews() const { return m_views; }

    // Calls OnUpdate of every attached view except the sender, in the order
    // the views were added. A view detached by an earlier view's update is
    // not called; one attached meanwhile waits for the next update.
    void UpdateAllViews(CViewBase* sender, intptr_t hint = 0, void* hintObject = nullptr);
    // Every view's StoreOpenEdit, so an edit comes before the action that
    // follows it; true when a view stored something.
    bool StoreOpenEdits();

    virtual bool IsModified() const { return m_modified; }
    virtual void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    // The file the document belongs to; empty while untitled. Setting a
    // path also makes its file name the title.
    const std::string& GetPathName() const { return m_path; }
    void SetPathName(const std::string& path);
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(const std::string& title) { m_title = title; }

private:
    std::vector<CViewBase*> m_views;
    bool m_modified = false;
    std::string m_path;
    std::string m_title;
};

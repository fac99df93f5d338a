#pragma once
// The lowest layer of the main window: one document file (path, modified
// flag, binary or text) and the File commands New, Open, Save, Save As,
// Exit and the question on closing, all through hooks the layers above
// supply.

#include <istream>
#include <ostream>
#include <string>

#include "frame/FileDialogSettings.h"
#include "platform/core/Services.h"
#include "platform/ui/FrameWindow.h"
#include "platform/ui/HandlerGuard.h"

class CDocFrame : public platform::ui::FrameWindow {
public:
    explicit CDocFrame(platform::Services& services, std::string path = {});
    ~CDocFrame() override = default;

    // ---- hooks, in the frame's hook order ----
    // May the current battle be left? Asks to save a modified one.
    virtual bool QuerySaveChanges();
    virtual void StartNewBattle() = 0;
    virtual bool ReadDocument(std::istream& /*in*/) { return true; }
    // Why the last ReadDocument failed, when the reader said; empty else.
    virtual std::string ReadErrorReason() const { return {}; }
    // A read-error text with the reader's reason on a second line.
    std::string WithReadErrorReason(const std::string& text) const
    {
        const std::string reason = ReadErrorReason();
        return reason.empty() ? text : text + "\n" + reason;
    }
    virtual bool WriteDocument(std::ostream& /*out*/) { return true; }
    // Whether a failed ReadDocument left the document as it was, so that its
    // path and modified flag stay.
    virtual bool KeepsDocumentOnFailedRead() const { return false; }
    // After WriteFile put the file in place.
    virtual void AfterSuccessfulWrite() { }
    virtual void PrepareOpenDialog(FileDialogSettings& /*settings*/) { }
    virtual void PrepareSaveDialog(FileDialogSettings& /*settings*/) { }
    // Whether Save may write the document over the file at the path; when
    // not, it asks for a file as Save As does.
    virtual bool MaySaveOver(const std::string& /*path*/) const { return true; }

    void SetPathName(std::string path) { m_pathName = std::move(path); }
    const std::string& GetPathName() const { return m_pathName; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    bool IsBinary() const { return m_binary; }

    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    // Asks the frame to close, as its close box does.
    void OnFileExit();
    // Closes only when QuerySaveChanges allows.
    void OnCloseRequest() override;
    // The document at the path through ReadDocument; its boxes on failure,
    // after which the path is empty and the battle not modified, unless the
    // reader kept the document.
    bool ReadFile();
    // The document to the path through WriteDocument, replacing the file
    // whole or not at all; its boxes on failure.
    bool WriteFile();

    platform::Services& Services() const { return m_services; }
    platform::ui::HandlerGuard& Guard() { return m_guard; }
    // A close, a new battle, a file to open or exit was asked while a
    // handler ran: whatever runs ends at its next safe point, and nothing new
    // (a report, the phase box, the computer's phase) starts before the
    // request has run.
    bool IsStopAsked() const { return m_guard.IsTopLevelPending(); }
    // A box owned by the frame.
    int ShowBox(const std::string& text, const std::string& caption, int type) const;

private:
    platform::Services& m_services;
    platform::ui::HandlerGuard m_guard;
    bool m_modified = false;
    std::string m_pathName;
    bool m_binary = false;
    // Counts the files WriteFile put in place.
    unsigned m_successfulWrites = 0;
};

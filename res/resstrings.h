#pragma once
// The string table: command prompts and tooltips, the document strings and
// the framework texts the program supplies (UTF-8).

#include <string>

// The string of an id, or nullptr when the table has none.
const char* LoadResString(unsigned id);

// The part of a command string before "\n" (status-bar prompt) and after
// it (tooltip).
std::string GetCommandPrompt(unsigned id);
std::string GetCommandTooltip(unsigned id);

// Document template 128: window title, document name, new-file name,
// filter name, filter extension, registry type id, registry type name.
enum DocStringIndex {
    DOCSTR_WINDOW_TITLE = 0,
    DOCSTR_DOC_NAME,
    DOCSTR_FILE_NEW_NAME,
    DOCSTR_FILTER_NAME,
    DOCSTR_FILTER_EXT,
    DOCSTR_REG_FILE_TYPE_ID,
    DOCSTR_REG_FILE_TYPE_NAME,
};
std::string GetDocString(DocStringIndex index);

// The application's title "KelvaneV1.0" (string 57344).
const char* GetAppTitle();

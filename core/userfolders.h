#pragma once
// The folders the program keeps the user's files in: the configuration
// folder (settings, kept across restarts) and the temporary folder (reports,
// print spool files, fresh copies). A folder is used only while it is a real
// folder (not a link) owned by this user; the program makes the ones it
// names itself with mode 0700 when missing, and mkdir never follows a link
// standing in a folder's place.

#include <string>

#include "docports.h"

// The program's configuration folder, "$XDG_CONFIG_HOME/crevon" (an
// XDG_CONFIG_HOME that is unset, empty or not absolute counts as
// "$HOME/.config", HOME likewise falling back to the user's entry in the
// password database), without a trailing separator, whether or not it
// exists; "" when no home is known.
std::string GetConfigFolderPath();

// The configuration folder with a trailing separator, made (with any missing
// parents, mode 0700) when missing and used only while it is a real folder
// owned by this user that neither group nor others may write; "" when it is
// refused: nothing is then to be read or written there.
std::string GetConfigFolder();

// The user's own folder under /tmp, "/tmp/crevon-<effective user id>"
// (no trailing separator), whether or not it exists.
std::string GetOwnTempFolderPath();

// The user's temporary folder with a trailing separator: $TMPDIR when set
// and not empty; else the user's own folder under /tmp, made (mode 0700)
// when missing and used only while it is a real folder owned by this user
// and closed to group and others. Where that folder is refused (another
// user made it first, a link, an open mode), the run uses a folder of its
// own instead, "/tmp/crevon-<effective user id>-XXXXXX" made by mkdtemp (mode
// 0700) at the first need and made again should it go; the run removes it at
// exit when it is empty. "" when no folder can be had.
std::string GetTempFolder();

// The port that tells the user their own folder under /tmp is refused: at
// most once until the port is set again. None: nothing is told.
void SetTempFolderMessagePort(MessagePort* port);

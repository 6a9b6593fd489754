#pragma once
// The face's pictures, opened by file name from the program's own resources the first time each is asked
// for and kept for the rest of the run. A picture whose file is missing or unreadable is asked for again at
// the next request, so a file added later is found; the user is told of it once, in the host's error box.

#include <QImage>
#include <QSize>
#include <QString>

#include <initializer_list>
#include <string_view>

namespace FacePictures {

/// The picture of that name (such as "d00", "DspFrm", "KxNxN"), or nullptr when it is not one of the
/// face's pictures or its file cannot be opened. Callers draw nothing for nullptr. A picture that cannot be
/// opened is reported once (per folder) on the next turn of the event loop, never from inside a paint.
const QImage* get(std::string_view name);
/// The picture of that name read for the caller and not kept (from its preload, or from the kept copy when
/// get() opened it); a null picture as get() gives nullptr, told the same way. For the large pictures the
/// face keeps only at the size it draws them.
QImage take(std::string_view name);
/// The picture of that name at its full size, kept only until the event loop turns again: the paints of one
/// pass that cut their parts of a large picture read it once. nullptr as get().
const QImage* borrow(std::string_view name);
/// The picture of that name smoothly scaled to `size` on this thread, from its borrowed full size: one copy
/// is kept of each picture, at the size last asked for. nullptr as get().
const QImage* scaled(std::string_view name, QSize size);

/// The file name of a copy of the named picture made at build time at `size` ("KxNxN-720x288.png"), which
/// scaled() reads instead of the full picture when the folder has it; with a part, of another picture made
/// from it at that size ("KxNxN-keys-720x288.png": each key scaled on its own, where the key is shown).
QString prescaledFile(std::string_view name, QSize size, std::string_view part = {});
/// A file of the folder that is not one of the pictures (a build-time copy), read and kept as borrow()
/// keeps a picture; nullptr, and nobody told, when the folder has no such file.
const QImage* borrowFile(const QString& file);

/// Starts reading the named pictures on threads of their own, so that their first get() waits only for
/// what is left of the read; unknown names and pictures already opened or being read are passed over.
void preload(std::initializer_list<std::string_view> names);
/// Starts reading the named picture for scaled(name, size) on a thread of its own: its build-time copy of
/// that size where the folder has one, else the full picture as preload() does.
void preloadScaled(std::string_view name, QSize size);
/// Starts reading a file of the folder for borrowFile(file) on a thread of its own, unless it is read or
/// being read already; false when the folder has no such file.
bool preloadFile(const QString& file);
/// Ends the reads that preload(), preloadScaled() and preloadFile() started, at once and wherever they are,
/// and forgets them: a later get() reads its picture itself. The process calls it on its way out, before Qt's
/// own parts go.
void abandonPreload();
/// The folder the pictures are read from: the program's resources, ":/assets/", unless set.
QString folder();
/// Reads the pictures from another folder from now on and forgets every picture opened so far (tests).
void setFolder(const QString& path);

/// A number that changes whenever the folder changes, so that scaled copies made from the pictures know when
/// to be made again (a copy of a picture that was missing is simply asked for again).
int generation();

} // namespace FacePictures

#pragma once
// The system clipboard as the history watches it. X11 has no change counter,
// so one is kept here: it grows with every change of the clipboard's content,
// the application's own writes included.
#include <QtGlobal>

#include "Util/Rx/Observable.h"
#include "Util/Rx/Subject.h"

class QMimeData;

class Clipboard {
  public:
    virtual ~Clipboard() = default;

    // Readable from any thread.
    virtual quint64 changeCount() const = 0;
    // The current content, null when the clipboard cannot be read. Main thread only.
    virtual const QMimeData* content() const = 0;
    // Replaces the content and takes the data over; null empties the clipboard. Main thread only.
    virtual void setContent(QMimeData* content) = 0;
    // Replaces the X11 primary selection, which terminals paste with Shift+Insert, and
    // takes the data over; discards it where there is no such selection. Main thread only.
    virtual void setPrimarySelection(QMimeData* content) = 0;

    // One value per change of the content, the application's own writes
    // included, delivered on the main thread as the counter grows.
    rx::Observable<rx::Unit> changes() const { return changed_.asObservable(); }

  protected:
    void didChange() { changed_.onNext(rx::Unit{}); }

  private:
    rx::Subject<rx::Unit> changed_;
};

// The application's clipboard (the X11 CLIPBOARD selection, not the primary
// selection). Made on first use, which must be on the main thread after the
// application object exists; never released.
Clipboard& generalClipboard();

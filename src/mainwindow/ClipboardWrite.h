#pragma once
// Writing the system clipboard so that what was written is what it holds.

class QMimeData;

namespace vintrel {

// The clipboard takes data (and ownership of it) as the newest content,
// whatever another program put there a moment before. Throws
// EClipboardException when the clipboard still does not hand data out.
void PutOnClipboard(QMimeData* data);

}  // namespace vintrel

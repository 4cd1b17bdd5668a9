/*
 * Builds the message about a `.before-save` copy left by an unfinished save, and shows it in a
 * warning box when such a copy exists.
 */
#include "app/left_copy_notice.h"

#include "kit/files/whole_file_write.h"

namespace zv {

std::string LEFTCOPYTEXT(const ZV_CTRL& C, const std::string& copy) {
  return "A save of this file did not finish. Its bytes from before that save are kept in" + C.CRTN + copy + C.CRCR +
         "The file itself may be cut short or hold the new text only in part. Compare the two," + C.CRTN +
         "keep the one you want, and remove the copy once it is no longer needed." + C.CRTN +
         "The program changes neither file.";
}

void TELLLEFTCOPY(const ZV_CTRL& C, kit::Kit& k, const std::string& file, const std::string& title) {
  // Without a box group in the kit nothing is shown.
  if (k.boxes == nullptr) return;
  const std::string copy = kit::leftCopyOf(file);
  // An empty name from leftCopyOf means no copy was left.
  if (copy.empty()) return;
  k.boxes->messageBox(kit::BoxButtons::Ok, kit::BoxIcon::Exclamation, 1, LEFTCOPYTEXT(C, copy), title);
}

}  // namespace zv

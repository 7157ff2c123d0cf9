// Registration of the program's resource tables.
#include "res/app_resources.h"

#include <cstddef>

#include "platform/text/resources.h"
#include "res/dialog_table.h"
#include "res/image_table.h"
#include "res/shell_resources.h"
#include "res/string_table.h"

void RegisterAppResources() {
  std::size_t count = 0;
  const ResourceItem* strings = GetStringTable(&count);
  RegisterResources(strings, count);
  // Clearing count before each getter means that one which left it unwritten would pass 0 rows,
  // not the previous table's length. GetStringTable, for one, writes its row count through the
  // pointer.
  count = 0;
  const ResourceItem* images = GetImageTable(&count);
  RegisterResources(images, count);
  count = 0;
  const ResourceItem* dialogs = GetDialogTable(&count);
  RegisterResources(dialogs, count);
  RegisterShellResources();
}

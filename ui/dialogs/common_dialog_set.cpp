/*
 * Provides one static table of the three dialog runners; its initialisers must follow the field
 * order of CommonDialogs.
 */
#include "ui/dialogs/common_dialog_set.h"

#include "dialogkit/common_dialogs.h"
#include "ui/dialogs/colour_dialog.h"
#include "ui/dialogs/font_dialog.h"
#include "ui/dialogs/input_dialog.h"

CommonDialogs* InterfaceCommonDialogs() {
  static CommonDialogs dialogs{&RunColourDialog, &RunFontDialog, &RunInputDialogBox};
  return &dialogs;
}

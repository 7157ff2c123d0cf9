// The list view of the dialogs that list records: the class library's list
// view as it is, a class of its own so that those dialogs name it.
#pragma once

#include "platform/fw/list_ctrl.h"

class RecordListCtrl : public CListCtrl {};

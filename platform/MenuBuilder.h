#pragma once

// Private to platform/.

class CDialog;
class DialogFrame;

// The menu bar of the template `menuId` on `frame`; its commands go to `dialog` while the
// frame takes input. Nothing when there is no such menu.
void BuildMenu(DialogFrame* frame, CDialog* dialog, int menuId);

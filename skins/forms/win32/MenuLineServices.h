// The form providers' menu lines, as the skinned menus paint the items of a form's menu bar over them.
#pragma once

namespace tk {

// Makes the providers' answer the manager's service (the forms library's start-up).
void RegisterProviderMenuLine();

}  // namespace tk

// TsTitleBar: a component whose items the form provider draws in its form's title. The provider links
// the first one on its form; the items, their layout and their painting belong to the title bar.
//   auto* bar = new TsTitleBar(form);          // before the provider, or linked by SetTitleBar
//   provider->SetTitleBar(bar);
#pragma once

#include "toolkit/classes/Component.h"

namespace tk {

class TsTitleBar : public TComponent {
  TK_CLASS(TsTitleBar)

  explicit TsTitleBar(TComponent* owner) : TComponent(owner) {}
};

}  // namespace tk

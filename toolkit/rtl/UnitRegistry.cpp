// The unit registry: registrations arrive in any order; start-up follows TUnitId.
#include "toolkit/rtl/UnitRegistry.h"

#include <algorithm>
#include <vector>

#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {
struct Units {
  std::vector<TUnit> registered;
  std::vector<TUnit> started;
};
Units& units() {
  static Units u;
  return u;
}
}  // namespace

void RegisterUnit(const TUnit& unit) { units().registered.push_back(unit); }

void InitializeUnits() {
  auto& u = units();
  std::vector<TUnit> order = u.registered;
  std::stable_sort(order.begin(), order.end(), [](const TUnit& a, const TUnit& b) { return a.Id < b.Id; });
  // A unit that fails to start finalizes those started before it.
  ScopeGuard undo([] { FinalizeUnits(); });
  for (const TUnit& unit : order) {
    if (unit.Initialize) unit.Initialize();
    u.started.push_back(unit);
  }
  undo.Dismiss();
}

void FinalizeUnits() {
  auto& u = units();
  while (!u.started.empty()) {
    TUnit unit = u.started.back();
    u.started.pop_back();
    if (unit.Finalize) unit.Finalize();
  }
}

}  // namespace tk

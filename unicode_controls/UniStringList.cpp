// TUniStringList.
#include "unicode_controls/UniStringList.h"

#include "unicode_controls/WideCompare.h"

namespace tk {

// Looks names up in a sorted list by searching for the name together with its separator; an
// unsorted list takes the inherited scan.
TK_IMPLEMENT_CLASS(TUniStringList, TUniStrings)

int TUniStringList::LocaleCompare(const WideString& a, const WideString& b, bool caseSensitive) {
  return WideLocaleCompare(a, b, !caseSensitive);
}

int TUniStringList::IndexOfName(const WideString& name) const {
  if (!Sorted()) return TUniStrings::IndexOfName(name);
  const WideString key = name + const_cast<TUniStringList*>(this)->NameValueSeparator();
  int index = 0;
  Find(key, index);
  // For "name=", index is where that text would be inserted, which is where "name=value" may
  // stand.
  if (index >= Count()) return -1;
  const WideString& s = StringAt(index);
  if (s.size() < key.size() || CompareStrings(s.substr(0, key.size()), key) != 0) return -1;
  return index;
}

}  // namespace tk

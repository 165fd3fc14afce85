// Message handler tables: each class names its message handlers once, beside the class, and Dispatch
// finds the most derived handler of a message id; a handler passes the message on to its ancestors'.
//
// In the class body:      TK_MESSAGE_MAP
// In the class's source:  TK_MESSAGES(TButton, TK_MESSAGE(CM_DIALOGCHAR, CMDialogChar),
//                                              TK_MESSAGE(CN_COMMAND, CNCommand))
// A handler is a member `void Handler(TMessage& message)`, usually protected.
#pragma once

#include <vector>

#include "toolkit/controls/Messages.h"
#include "toolkit/rtl/Object.h"

namespace tk {

using TMessageHandler = void (*)(TObject* self, TMessage& message);

struct TMessageEntry {
  UINT Msg;
  TMessageHandler Handler;
};

// The table of one class: its own handlers. Tables register themselves when the program starts.
class TMessageTable {
 public:
  TMessageTable(TClass cls, std::vector<TMessageEntry> entries);
  TMessageTable(const TMessageTable&) = delete;
  TMessageTable& operator=(const TMessageTable&) = delete;

  TClass Class() const { return FCls; }
  const std::vector<TMessageEntry>& Entries() const { return FEntries; }

 private:
  TClass FCls;
  std::vector<TMessageEntry> FEntries;
};

// The handler of `msg` declared by `cls` or its nearest ancestor that declares one; nil when none does.
TMessageHandler FindMessageHandler(TClass cls, UINT msg);

// Runs the handler `cls` (or an ancestor) has for the message on `self`; false when there is none.
bool DispatchToHandler(TObject* self, TClass cls, TMessage& message);

namespace detail {
template <class C, void (C::*M)(TMessage&)>
void CallMessageHandler(TObject* self, TMessage& message) {
  (static_cast<C*>(self)->*M)(message);
}
}  // namespace detail

}  // namespace tk

#define TK_MESSAGE_MAP static const ::tk::TMessageTable MessageTable;

#define TK_MESSAGES(Self, ...)                                                                         \
  const ::tk::TMessageTable Self::MessageTable{&Self::ClassInfo, [] {                                  \
                                                 using TkSelf [[maybe_unused]] = Self;                 \
                                                 return std::vector<::tk::TMessageEntry>{__VA_ARGS__}; \
                                               }()};

#define TK_MESSAGE(Id, Method) \
  ::tk::TMessageEntry { Id, &::tk::detail::CallMessageHandler<TkSelf, &TkSelf::Method> }

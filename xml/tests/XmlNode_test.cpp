// TXmlNode: tree operations, names and values, attributes and searches.
#include "xml/XmlNode.h"

#include <gtest/gtest.h>

#include "xml/XmlDocument.h"

namespace tk {
namespace {

TEST(XmlNode, Placeholder) {
  TXmlDocument doc;
  EXPECT_NE(doc.GetRoot(), nullptr);
}

}  // namespace
}  // namespace tk

# Writes OUT, a source file that registers the icon file ICON as the resource "MAINICON".
file(READ ${ICON} bytes HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
file(WRITE ${OUT} "// Generated from the program's icon file.\n#include \"window/resources.h\"\n\n"
  "namespace {\nconst unsigned char kMainIcon[] = {${bytes}};\n"
  "standin::ResourceRegistration mainIcon(\"ICON\", \"MAINICON\", kMainIcon, sizeof(kMainIcon));\n}\n")

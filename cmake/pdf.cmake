# What the portable core's PDF finishing needs, for the main build and the fuzz build alike:
# poppler to read where the text landed, qpdf to write the outline and the links.
# Link OV_PDF_LIBRARIES.
pkg_check_modules(QPDF REQUIRED IMPORTED_TARGET libqpdf)
pkg_check_modules(POPPLER_CPP REQUIRED IMPORTED_TARGET poppler-cpp)
set(OV_PDF_LIBRARIES PkgConfig::QPDF PkgConfig::POPPLER_CPP)
# qpdf 11 asks its users to say how far they have left its old PointerHolder behind: not at all.
set_property(TARGET PkgConfig::QPDF APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS POINTERHOLDER_TRANSITION=4)

# QML modules of the program: one static library per folder, with its QML files, its C++ types
# and a static QML plugin.
#
#   tanvex_qml_module(<name> URI <Dotted.Uri> [SOURCES ...] [QML_FILES ...] [RESOURCES ...]
#                     [DEPS ...] [PRIVATE_DEPS ...] [QML_DEPS <other qml module targets>...]
#                     [QML_IMPORTS <uris>...])
#
# The library is made by tanvex_library(); qt_add_qml_module() adds the generated type
# registration, the compiled QML and a static plugin target <name>plugin, which links with the
# library (whoever links <name> gets both). Files land under qrc:/qt/qml/<Uri as path>/ and the
# qmldir under <build>/qml/<Uri as path>/. QML_DEPS names the Tanvex QML modules this one imports.
# A module defined in a folder that CMake reaches later is named by its URI in QML_IMPORTS (its
# target then goes in DEPS), since its target does not exist yet when this one is made.
#
# An executable that loads the module imports its plugin once, at namespace scope:
#   Q_IMPORT_QML_PLUGIN(<Uri with "_" for ".">Plugin)   (for example Tanvex_Presentation_CupertinoPlugin)
# CMake functions are global, so app/ and its screens use this helper as well.

function(tanvex_qml_module name)
  cmake_parse_arguments(ARG "" "URI" "SOURCES;QML_FILES;RESOURCES;DEPS;PRIVATE_DEPS;QML_DEPS;QML_IMPORTS" ${ARGN})
  if(NOT ARG_URI)
    message(FATAL_ERROR "tanvex_qml_module(${name}): URI is required")
  endif()
  tanvex_library(${name}
    SOURCES ${ARG_SOURCES}
    DEPS Qt6::Core Qt6::Gui Qt6::Qml Qt6::Quick ${ARG_DEPS} ${ARG_QML_DEPS}
    PRIVATE_DEPS ${ARG_PRIVATE_DEPS})
  string(REPLACE "." "/" module_path "${ARG_URI}")
  set(imports ${ARG_QML_IMPORTS})
  foreach(dep IN LISTS ARG_QML_DEPS)
    get_target_property(dep_uri ${dep} QT_QML_MODULE_URI)
    list(APPEND imports ${dep_uri})
  endforeach()
  qt_add_qml_module(${name}
    URI ${ARG_URI}
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/qml/${module_path}
    IMPORTS ${imports}
    DEPENDENCIES QtQuick
    QML_FILES ${ARG_QML_FILES}
    RESOURCES ${ARG_RESOURCES}
    NO_LINT)
  target_link_libraries(${name} INTERFACE ${name}plugin)
  target_compile_definitions(${name}plugin PRIVATE QT_NO_KEYWORDS)
  _tanvex_qml_generated_unity(${name})
  foreach(generated ${name}plugin ${name}plugin_init ${name}_qmlcache)
    if(TARGET ${generated})
      tanvex_use_precompiled(${generated} tanvex_precompiled)
    endif()
  endforeach()
endfunction()

# The C++ that Qt generates for a module (the compiled QML files, the type registration) is a
# little code under the same large Qt headers in every file: compiled as one translation unit
# per module, the headers are read once instead of once per QML file. The module's own sources
# are compiled one by one as before.
function(_tanvex_qml_generated_unity name)
  get_target_property(sources ${name} SOURCES)
  set(generated)
  foreach(source IN LISTS sources)
    if(source MATCHES "/\\.rcc/qmlcache/${name}_[^/]*\\.cpp$" OR source MATCHES "/${name}_qmltyperegistrations\\.cpp$")
      list(APPEND generated ${source})
    endif()
  endforeach()
  list(LENGTH generated count)
  if(count LESS 2)
    return()
  endif()
  set_source_files_properties(${generated} TARGET_DIRECTORY ${name} PROPERTIES UNITY_GROUP qt_generated)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

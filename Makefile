# make run   - install what is missing, build, start the program against the local fake service
# make test  - install what is missing, build with sanitizers, run every test
# make bench - install what is missing, build optimised, run the benchmarks
# make tidy  - build for the tests, then run clang-tidy (.clang-tidy) over every source file

JOBS ?= $(shell nproc)
CMAKE_COMMON = -G Ninja -DCMAKE_CXX_COMPILER=clang++-19 -DCMAKE_CXX_COMPILER_LAUNCHER=ccache

RELEASE_SETTINGS = $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTANVEX_BUILD_TESTS=OFF -DTANVEX_BUILD_BENCHMARKS=ON
TEST_SETTINGS = $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Debug -DTANVEX_SANITIZE=ON -DTANVEX_BUILD_TESTS=ON

# Configures build folder $(1) with settings $(2) only when it is new or was configured with other
# settings; otherwise the build step itself configures again when a CMake file changed.
configure = if [ -f $(1)/build.ninja ] && [ "$$(cat $(1)/configured-with 2>/dev/null)" = "$(strip $(2))" ]; then :; \
	else cmake -S . -B $(1) $(2) && echo "$(strip $(2))" > $(1)/configured-with; fi

.PHONY: bootstrap run test bench tidy build-release build-test clean

bootstrap:
	@scripts/bootstrap.sh

build-release: bootstrap
	@$(call configure,build/release,$(RELEASE_SETTINGS))
	cmake --build build/release -j $(JOBS)

build-test: bootstrap
	@$(call configure,build/test,$(TEST_SETTINGS))
	cmake --build build/test -j $(JOBS)

run: build-release
	scripts/run.sh build/release

test: build-test
	cd build/test && ctest --output-on-failure -j $(JOBS) --timeout 600

tidy: build-test
	run-clang-tidy-19 -p build/test -quiet -j $(JOBS) '^$(CURDIR)/(common|app|shell|platform|extension|tools|tests)/.*\.cpp$$'

bench: build-release
	scripts/bench.sh build/release

clean:
	rm -rf build

# make run   - install what is missing, build, start the program against the local fake service
# make test  - install what is missing, build with sanitizers, run every test
# make bench - install what is missing, build optimised, run the benchmarks
# make tidy  - build for the tests, then run clang-tidy (.clang-tidy) over every source file

JOBS ?= $(shell nproc)
CMAKE_COMMON = -G Ninja -DCMAKE_CXX_COMPILER=clang++-19 -DCMAKE_CXX_COMPILER_LAUNCHER=ccache

.PHONY: bootstrap run test bench tidy build-release build-test clean

bootstrap:
	@scripts/bootstrap.sh

build-release: bootstrap
	cmake -S . -B build/release $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTANVEX_BUILD_TESTS=OFF -DTANVEX_BUILD_BENCHMARKS=ON
	cmake --build build/release -j $(JOBS)

build-test: bootstrap
	cmake -S . -B build/test $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Debug -DTANVEX_SANITIZE=ON -DTANVEX_BUILD_TESTS=ON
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

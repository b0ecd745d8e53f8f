# The two set-up commands of the README, and the benchmarks.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test bench play clean

all: build

deps:
	@bash scripts/deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@$(BUILD)/featherfall_bench
	@$(BUILD)/featherfall_server_bench

play: build
	@bash scripts/play $(BUILD)

clean:
	@rm -rf $(BUILD)

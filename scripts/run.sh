#!/usr/bin/env bash
# Starts the local fake service in a throw-away profile folder, then the program against it.
set -euo pipefail
build=${1:-build/release}
root=$(cd "$(dirname "$0")/.." && pwd)
profile=${TANVEX_PROFILE:-$root/build/run-profile}
mkdir -p "$profile/service"

# What this run starts, one "pid start-time" line each, so that the next run can stop what this
# one left running when it was killed before it could clean up (the start time tells a process of
# ours from a later one that took its number).
pid_file="$profile/run.pids"
start_time() { awk '{ sub(/^.*\) /, ""); print $20 }' "/proc/$1/stat" 2>/dev/null; }
remember() { echo "$1 $(start_time "$1")" >> "$pid_file"; }
stop_leftovers() {
  [ -s "$pid_file" ] || return 0
  local pid started left=()
  while read -r pid started; do
    if [ -n "$pid" ] && [ -n "$started" ] && [ "$(start_time "$pid")" = "$started" ]; then
      kill "$pid" 2>/dev/null && left+=("$pid")
    fi
  done < "$pid_file"
  for _ in $(seq 1 100); do
    local running=()
    for pid in "${left[@]}"; do kill -0 "$pid" 2>/dev/null && running+=("$pid"); done
    [ "${#running[@]}" -eq 0 ] && break
    sleep 0.1
  done
  for pid in "${left[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  [ "${#left[@]}" -eq 0 ] || echo "run: stopped ${#left[@]} processes an earlier run left"
  rm -f "$pid_file"
}
stop_leftovers

# A service.json left by an earlier run names ports that are gone: wait for this run's.
rm -f "$profile/service/service.json"

mkdir -p "$profile/home" "$profile/tmp"
# Nothing is written outside the profile: not the home folder, the temporary folder, nor Python's
# byte-code caches beside the service's sources.
export HOME="$profile/home" TMPDIR="$profile/tmp" PYTHONDONTWRITEBYTECODE=1
# A desktop session has a runtime folder (its display's socket may be there, so it is kept); a
# plain shell has none, and Qt then warns at every use: the profile's own, private as Qt wants it.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  mkdir -p "$profile/runtime"
  chmod 0700 "$profile/runtime"
  export XDG_RUNTIME_DIR="$profile/runtime"
fi

# As root, a local IKEv2 responder too (its own network namespace), so the list's "ikev2"
# servers connect for real; the tunnel helper then trusts its test CA and uses its client-side
# charon when the system runs none.
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; wait 2>/dev/null || true; rm -f "$pid_file"' EXIT
# Ctrl-C, or a plain kill, ends this script's waits at once; the EXIT trap then stops the rest.
trap 'exit 130' INT
trap 'exit 143' TERM HUP
ikev2_args=()
helper_ikev2_args=()
openvpn_args=()
if [ "$(id -u)" -eq 0 ]; then
  # The list's OpenVPN servers then point at the local OpenVPN servers started below.
  openvpn_args=(--server-address 127.0.0.1)
  rm -f "$profile/ikev2/responder.json"
  /usr/bin/python3 "$root/tools/fake_service/ikev2_responder.py" --profile "$profile" &
  pids+=($!)
  remember $!
  for _ in $(seq 1 200); do
    [ -s "$profile/ikev2/responder.json" ] && break
    kill -0 "${pids[-1]}" 2>/dev/null || break
    sleep 0.1
  done
  if [ -s "$profile/ikev2/responder.json" ]; then
    ikev2_args=(--ikev2-responder "$profile/ikev2/responder.json")
    field() { /usr/bin/python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])' "$profile/ikev2/responder.json" "$1"; }
    helper_ikev2_args=(--vici "$(field client_vici)" --ca-bundle "$(field ca_bundle)")
    echo "run: IKEv2 responder ready at $(field server_address) (through the tunnel: ping $(field address_behind))"
  else
    echo "run: the IKEv2 responder did not start; the list has no server that connects over IKEv2" >&2
  fi
fi

# TANVEX_SERVICE_ARGS: more options for the fake service, split at spaces, for example
#   TANVEX_SERVICE_ARGS="--no-auto-registration --account user@tanvex.test:secret12" make run
# Its accounts are kept in the profile, so the account signed in at the last run still is.
read -r -a service_args <<< "${TANVEX_SERVICE_ARGS:-}"
/usr/bin/python3 "$root/tools/fake_service/fake_service.py" --profile "$profile/service" --servers 500 \
  --state-file "$profile/service/accounts.json" "${ikev2_args[@]}" "${openvpn_args[@]}" "${service_args[@]}" &
service_pid=$!
pids+=("$service_pid")
remember "$service_pid"

for _ in $(seq 1 100); do
  [ -s "$profile/service/service.json" ] && break
  kill -0 "$service_pid" 2>/dev/null || { echo "run: the fake service did not start" >&2; exit 1; }
  sleep 0.1
done
echo "run: fake service ready ($profile/service/service.json)"

# As root, OpenVPN servers on the loopback address (UDP 1194, TCP 443) for the list's OpenVPN
# servers: they take the accounts' VPN logins and push an address only, no routes.
if [ "${#openvpn_args[@]}" -gt 0 ]; then
  /usr/bin/python3 "$root/tools/fake_service/openvpn_server.py" --service-json "$profile/service/service.json" &
  pids+=($!)
  remember $!
  for _ in $(seq 1 300); do
    [ -s "$profile/service/openvpn-server/server.json" ] && break
    kill -0 "${pids[-1]}" 2>/dev/null || break
    sleep 0.1
  done
  if [ -s "$profile/service/openvpn-server/server.json" ]; then
    echo "run: OpenVPN servers ready on 127.0.0.1 (udp 1194, tcp 443)"
  else
    echo "run: the OpenVPN servers did not start; the list's OpenVPN servers do not connect" >&2
  fi
fi

# The client's settings for this service, written into the profile the program starts with.
# No session bus either: the profile's secrets then stay in its own keychain file instead of the
# desktop's Secret Service.
profile_env=(XDG_CONFIG_HOME="$profile/config" XDG_DATA_HOME="$profile/data" XDG_CACHE_HOME="$profile/cache"
  DBUS_SESSION_BUS_ADDRESS="disabled:")
export_profile() { env "${profile_env[@]}" "$@"; }
writer="$build/tools/run_profile/tanvex_run_profile"
if [ -x "$writer" ]; then
  export_profile "$writer" "$profile/service/service.json"
else
  echo "run: $writer is not built; the program starts without the service's settings" >&2
fi

# The packet-tunnel helper needs CAP_NET_ADMIN: started here only when running as root.
helper="$build/extension/com.corvane.pyrelle.OpenVPN"
if [ -x "$helper" ] && [ "$(id -u)" -eq 0 ]; then
  "$helper" --allow-user "$(id -un)" "${helper_ikev2_args[@]}" &
  pids+=($!)
  remember $!
elif [ -x "$helper" ]; then
  echo "run: to connect for real, start the tunnel helper first: sudo $helper --allow-user $(id -un)"
fi

app="$build/shell/Tanvex"
if [ -x "$app" ]; then
  # The service's https domains present certificates of its test authority: the program's plain
  # clients trust it too (development only).
  ca_file=$(/usr/bin/python3 -c 'import json,sys; print(json.load(open(sys.argv[1])).get("ca_file", ""))' \
    "$profile/service/service.json")
  env "${profile_env[@]}" TANVEX_EXTRA_CA_FILE="$ca_file" "$app" &
  app_pid=$!
  pids+=("$app_pid")
  remember "$app_pid"
  # Interrupted (Ctrl-C), the wait ends and the trap stops everything, the program included.
  wait "$app_pid" || true
else
  echo "run: the program is not built yet; the fake service runs until you press Ctrl-C."
  wait "$service_pid"
fi

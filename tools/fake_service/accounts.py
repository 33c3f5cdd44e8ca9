"""Account state and the account methods of "rest/auth_v2/<method>" and "rest/Sms/<method>".

Every method answers (HTTP status, JSON object). Refusals of the "error_code" family answer 200
with a non-zero "error_code"; the two "ok"-based methods answer "ok": false with
"error_message" (and "attempts_left"). A request without a readable "data" parameter is a
client fault and answers 400.
"""

import base64
import binascii
import datetime
import json
import os
import random
import string
import threading
import time

# Digits of an e-mail or SMS reset code, as the real service sends them.
CODE_DIGITS = 5

# Codes of the service's refusals.
DEVICE_LOGOUT = 11
USER_NOT_FOUND = 13
DEVICE_LIMIT_REACHED = 14
EMPTY_PHONE_OR_EMAIL = 21
EMPTY_PASSWORD = 22
WRONG_PASSWORD = 23
PHONE_NUMBER_LENGTH = 42
OLD_PASSWORD_VERIFY = 43
TOKEN_NOT_FOUND = 52
DEVICE_NOT_FOUND = 53
EMPTY_PHONE_OR_EMAIL_2 = 61
WEAK_PASSWORD = 63
SIGN_IN_WAS_USED = 64
UNKNOWN_PROMO_CODE = 99
NO_VERIFIED_CODE = -1

MIN_PASSWORD_LENGTH = 6
CODE_ATTEMPTS = 3

# Every key that a "data" text may hold; used to split values that contain "&".
DATA_KEYS = ["token", "aToken", "value", "deviceType", "deviceName", "deviceId", "ts", "phone", "email",
             "pwd", "oldLogin", "idfa", "new_phone", "new_email", "newPwd", "promoCode", "code",
             "reset_token"]


class BadRequest(Exception):
    pass


def decode_data(text):
    """Decodes the "data" envelope (Base64 of "k=v&k=v", unescaped) into ordered (key, value) pairs.

    The text is not escaped by the client, so a fragment that does not begin with a known key and
    "=" belongs to the value before it.
    """
    if text is None:
        raise BadRequest("missing data parameter")
    try:
        plain = base64.b64decode(text, validate=True).decode("utf-8")
    except (binascii.Error, ValueError, UnicodeDecodeError):
        raise BadRequest("data parameter is not Base64 of UTF-8 text")
    pairs = []
    if plain == "":
        return pairs
    for fragment in plain.split("&"):
        key, sep, value = fragment.partition("=")
        if pairs and not (sep and key in DATA_KEYS):
            pairs[-1] = (pairs[-1][0], pairs[-1][1] + "&" + fragment)
        else:
            pairs.append((key, value))
    return pairs


def encode_data(pairs):
    """Client-side form of the "data" envelope; used by tests."""
    text = "&".join("%s=%s" % (k, "null" if v is None else v) for k, v in pairs)
    return base64.b64encode(text.encode("utf-8")).decode()


def _now_ms():
    return int(time.time() * 1000)


def _utc_text(ms):
    return datetime.datetime.fromtimestamp(ms / 1000, datetime.timezone.utc).strftime("%Y-%m-%d %H:%M:%S")


def _valid_phone(phone):
    digits = phone[1:] if phone.startswith("+") else phone
    return digits.isdigit() and digits.isascii() and 6 <= len(digits) <= 15


class AccountStore:
    def __init__(self, seed=0, device_limit=3, sample_mail_domain="sample.tanvex.test", personal_purchases=None,
                 state_file=None, promo_codes=("TESTPROMO",)):
        self.lock = threading.RLock()
        self.rng = random.Random("accounts:%s" % seed)
        # Starts on the state file so far: each start draws its identifiers from a sequence of its own.
        self.starts = 0
        self.device_limit = device_limit
        self.sample_mail_domain = sample_mail_domain
        self.personal_purchases = list(personal_purchases or [])
        self.grant_personal = True
        self.promo_codes = {c.upper() for c in promo_codes}
        self.fixed_code = None
        self.state_file = state_file
        # Called with every new account (the IKEv2 responder of `make run` learns its RADIUS login).
        self.on_account = None
        self.reset()
        if state_file and os.path.exists(state_file):
            self._load(state_file)
            self.starts += 1
            self.rng = random.Random("accounts:%s:%d" % (seed, self.starts))

    # ----- state -------------------------------------------------------------------------------

    def reset(self):
        with self.lock:
            self.accounts = []
            self.email_codes = {}   # email -> {"code", "attempts_left"}
            self.reset_tokens = {}  # reset token -> account token
            self.sms_codes = {}     # phone -> code

    def _load(self, path):
        try:
            with open(path, encoding="utf-8") as f:
                data = json.load(f)
        except ValueError as e:
            raise ValueError("state file %s is not JSON: %s" % (path, e))
        if not isinstance(data, dict) or not isinstance(data.get("accounts"), list):
            raise ValueError("state file %s does not hold an account list" % path)
        self.accounts = data["accounts"]
        starts = data.get("starts", 0)
        self.starts = starts if isinstance(starts, int) and starts >= 0 else 0

    def save(self):
        if not self.state_file:
            return
        with self.lock:
            text = json.dumps({"accounts": self.accounts, "starts": self.starts}, indent=1)
        tmp = self.state_file + ".tmp"
        fd = os.open(tmp, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
        with os.fdopen(fd, "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(tmp, self.state_file)

    def snapshot(self):
        with self.lock:
            return json.loads(json.dumps({
                "device_limit": self.device_limit,
                "accounts": self.accounts,
                "email_codes": self.email_codes,
                "sms_codes": self.sms_codes,
                "reset_tokens": self.reset_tokens,
            }))

    def _random(self, alphabet, length):
        return "".join(self.rng.choice(alphabet) for _ in range(length))

    def _unique(self, draw, field):
        """A value of `draw()` that no account holds in `field`: identifiers never repeat, also
        across starts on one state file."""
        taken = {a.get(field) for a in self.accounts}
        while True:
            value = draw()
            if value not in taken:
                return value

    def _code(self):
        return self.fixed_code or self._random(string.digits, CODE_DIGITS)

    @staticmethod
    def active_devices(value):
        """The devices of a control request: a list of {"aToken", "deviceType", "deviceName"} objects
        (texts; the type and name may be left out), signed in now. BadRequest for anything else."""
        if value is None:
            return []
        if not isinstance(value, list):
            raise BadRequest("devices must be a list")
        devices = []
        for item in value:
            if not isinstance(item, dict) or not isinstance(item.get("aToken"), str):
                raise BadRequest("every device needs an aToken text")
            if any(not isinstance(item.get(k, ""), str) for k in ("deviceType", "deviceName")):
                raise BadRequest("deviceType and deviceName must be texts")
            if any(d["aToken"] == item["aToken"] for d in devices):
                raise BadRequest("aToken %r is given twice" % item["aToken"])
            devices.append({"aToken": item["aToken"], "deviceType": item.get("deviceType", ""),
                            "deviceName": item.get("deviceName", ""), "logout_status": False,
                            "createdAt": _now_ms()})
        return devices

    def create_account(self, email="", phone="", password="", sample=False, devices=None):
        """A new account; `devices` (see active_devices) are signed in to it, whatever the limit."""
        devices = self.active_devices(devices)
        with self.lock:
            now = _now_ms()
            if sample:
                email = self._unique(lambda: "%s@%s" % (self._random("0123456789abcdef", 12), self.sample_mail_domain),
                                     "email")
                password = self._random(string.ascii_letters + string.digits, 10)
            account = {
                "token": self._unique(lambda: self._random("0123456789abcdef", 32), "token"),
                "email": email.strip().lower(),
                "phone": phone.strip(),
                "password": password,
                "temp_password": sample,
                "radius_login": self._unique(lambda: "u" + self._random("0123456789abcdef", 10), "radius_login"),
                "radius_password": self._random(string.ascii_letters + string.digits, 14),
                "invite_code": self._unique(lambda: self._random(string.ascii_uppercase + string.digits, 8),
                                            "invite_code"),
                "invite_code_legacy": self._unique(lambda: self.rng.randint(100000, 999999), "invite_code_legacy"),
                "subscription_end": now + 365 * 86400 * 1000,
                "personal_servers": list(self.personal_purchases) if self.grant_personal else [],
                "violation": False,
                "devices": devices,
                "created_at": now,
            }
            self.accounts.append(account)
            if self.on_account:
                self.on_account(account)
            return account

    def change_radius_password(self, radius_login, password=None):
        """Gives the account of `radius_login` a new VPN (RADIUS) password, `password` or a new random one, as
        the service does when it changes it; None when no account has that login."""
        with self.lock:
            for account in self.accounts:
                if account["radius_login"] == radius_login:
                    account["radius_password"] = password or self._random(string.ascii_letters + string.digits, 14)
                    if self.on_account:
                        self.on_account(account)
                    return account
        return None

    def ensure_account(self, login, password):
        """An account for `login` (an all-digit login is a phone number), made when missing."""
        is_phone = login.lstrip("+").isdigit()
        with self.lock:
            found = self._by_login(email=None if is_phone else login, phone=login if is_phone else None)
            return found or self.create_account(email="" if is_phone else login, phone=login if is_phone else "",
                                                password=password)

    def _by_token(self, token):
        return next((a for a in self.accounts if token and a["token"] == token), None)

    def _by_login(self, email=None, phone=None):
        if email:
            email = email.strip().lower()
            return next((a for a in self.accounts if a["email"] == email), None)
        if phone:
            return next((a for a in self.accounts if a["phone"] == phone.strip()), None)
        return None

    def _login_taken(self, account, email=None, phone=None):
        other = self._by_login(email=email, phone=phone)
        return other is not None and other is not account

    @staticmethod
    def _device(account, device_id):
        return next((d for d in account["devices"] if d["aToken"] == device_id), None)

    @staticmethod
    def _active(account):
        return [d for d in account["devices"] if not d["logout_status"]]

    def _sign_in_device(self, account, device_id, device_type="", device_name="", enforce_limit=True):
        """Makes `device_id` an active device of `account`; returns False when the limit forbids it."""
        device = self._device(account, device_id)
        if device is not None and not device["logout_status"]:
            device["deviceType"] = device_type or device["deviceType"]
            device["deviceName"] = device_name or device["deviceName"]
            return True
        if enforce_limit and len(self._active(account)) >= self.device_limit:
            return False
        if device is None:
            account["devices"].append({"aToken": device_id, "deviceType": device_type, "deviceName": device_name,
                                       "logout_status": False, "createdAt": _now_ms()})
        else:
            device["logout_status"] = False
            device["deviceType"] = device_type or device["deviceType"]
            device["deviceName"] = device_name or device["deviceName"]
        return True

    # ----- replies -----------------------------------------------------------------------------

    def account_reply(self, account):
        subscription = {"ok": True, "endAt": account["subscription_end"],
                        "endAtUtc": _utc_text(account["subscription_end"]), "createdAt": account.get("created_at", 0)}
        # The user's password goes with every reply ("tempPwd"), whether the service made it up
        # (automatic registration) or the user chose it: the account screen shows it.
        user = {"email": account["email"], "phone": account["phone"], "aToken": account["token"],
                "tempPwd": account["password"]}
        return {
            "error_code": 0,
            "token": account["token"],
            "user": user,
            "invite_code": account["invite_code_legacy"],
            "invite_code_separate": account["invite_code"],
            "subscriptions": dict(subscription),
            "subscriptions_vip": dict(subscription),
            "login": account["radius_login"],
            "password": account["radius_password"],
            "personal_servers": [dict(p) for p in account["personal_servers"]],
            "devices": [dict(d) for d in account["devices"]],
            "violation": account["violation"],
        }

    @staticmethod
    def _refusal(code, **extra):
        reply = {"error_code": code}
        reply.update(extra)
        return 200, reply

    def _device_limit(self, account):
        return self._refusal(DEVICE_LIMIT_REACHED, token=account["token"],
                             devices=[dict(d) for d in self._active(account)])

    def _password_problem(self, password):
        if not password:
            return EMPTY_PASSWORD
        if len(password) < MIN_PASSWORD_LENGTH:
            return WEAK_PASSWORD
        return None

    # ----- dispatch ----------------------------------------------------------------------------

    def handle_auth(self, method, query):
        """`query`: ordered (key, value) pairs of the request. Returns (status, JSON object)."""
        handler = getattr(self, "_auth_" + method, None) if method.isidentifier() else None
        if handler is None:
            return 404, {"error": "unknown method %s" % method}
        params = dict(query)
        try:
            data = dict(decode_data(params.get("data")))
        except BadRequest as e:
            return 400, {"error": str(e)}
        with self.lock:
            status, reply = handler(data, params)
        self.save()
        return status, reply

    def handle_sms(self, method, query):
        if method != "sendVerificationYunpianMessage":
            return 404, {"error": "unknown method %s" % method}
        phone = dict(query).get("phone", "")
        with self.lock:
            if not phone:
                return self._refusal(EMPTY_PHONE_OR_EMAIL)
            if not _valid_phone(phone):
                return self._refusal(PHONE_NUMBER_LENGTH)
            if self._by_login(phone=phone) is None:
                return self._refusal(USER_NOT_FOUND)
            code = self._code()
            self.sms_codes[phone] = code
            return 200, {"error_code": 0, "list": {"code": code}}

    # ----- account fetches -----------------------------------------------------------------------

    def _auth_getUser(self, d, params):
        account = self._by_token(d.get("token"))
        if account is None:
            return self._refusal(TOKEN_NOT_FOUND)
        device_id = d.get("aToken", "")
        device = self._device(account, device_id)
        background = params.get("sync") == "true"
        if device is not None and device["logout_status"] and background:
            # a device signed out elsewhere stays signed out until it signs in again
            return 200, self.account_reply(account)
        if not self._sign_in_device(account, device_id):
            return self._device_limit(account)
        return 200, self.account_reply(account)

    def _auth_idfa(self, d, params):
        device_id = d.get("value", "")
        matches = [a for a in self.accounts
                   if any(x["aToken"] == device_id and not x["logout_status"] for x in a["devices"])]
        if not device_id or not matches:
            return self._refusal(USER_NOT_FOUND)
        account = matches[-1]
        self._sign_in_device(account, device_id, d.get("deviceType", ""), d.get("deviceName", ""))
        return 200, self.account_reply(account)

    def _auth_autoreg(self, d, params):
        device_id = d.get("deviceId", "")
        if not device_id:
            return self._refusal(EMPTY_PHONE_OR_EMAIL)
        for account in reversed(self.accounts):
            if any(x["aToken"] == device_id and not x["logout_status"] for x in account["devices"]):
                return 200, self.account_reply(account)
        account = self.create_account(sample=True)
        self._sign_in_device(account, device_id, d.get("deviceType", ""), d.get("deviceName", ""))
        return 200, self.account_reply(account)

    # ----- sign-in and changes -------------------------------------------------------------------

    def _auth_auth(self, d, params):
        email, phone = d.get("email", ""), d.get("phone", "")
        if not email and not phone:
            return self._refusal(EMPTY_PHONE_OR_EMAIL)
        if not d.get("pwd"):
            return self._refusal(EMPTY_PASSWORD)
        account = self._by_login(email=email, phone=phone)
        if account is None:
            return self._refusal(USER_NOT_FOUND)
        if d["pwd"] != account["password"]:
            return self._refusal(WRONG_PASSWORD)
        if not self._sign_in_device(account, d.get("aToken", ""), d.get("deviceType", ""), d.get("deviceName", "")):
            return self._device_limit(account)
        return 200, self.account_reply(account)

    def _auth_changeAccount(self, d, params):
        account = self._by_token(d.get("token"))
        if account is None:
            return self._refusal(TOKEN_NOT_FOUND)
        email, phone = d.get("email", ""), d.get("phone", "")
        if not email and not phone:
            return self._refusal(EMPTY_PHONE_OR_EMAIL_2)
        if phone and not _valid_phone(phone):
            return self._refusal(PHONE_NUMBER_LENGTH)
        problem = self._password_problem(d.get("pwd", ""))
        if problem:
            return self._refusal(problem)
        if self._login_taken(account, email=email, phone=phone):
            return self._refusal(SIGN_IN_WAS_USED)
        account["email"], account["phone"] = email.strip().lower(), phone.strip()
        account["password"], account["temp_password"] = d["pwd"], False
        return 200, self.account_reply(account)

    def _change_login(self, d, key, field):
        account = self._by_token(d.get("token"))
        if account is None:
            return self._refusal(TOKEN_NOT_FOUND)
        value = d.get(key, "").strip()
        if not value:
            return self._refusal(EMPTY_PHONE_OR_EMAIL_2)
        if field == "phone" and not _valid_phone(value):
            return self._refusal(PHONE_NUMBER_LENGTH)
        if self._login_taken(account, **{field: value}):
            return self._refusal(SIGN_IN_WAS_USED)
        account[field] = value.lower() if field == "email" else value
        return 200, self.account_reply(account)

    def _auth_changePhone(self, d, params):
        return self._change_login(d, "new_phone", "phone")

    def _auth_changeEmail(self, d, params):
        return self._change_login(d, "new_email", "email")

    def _auth_changePwd(self, d, params):
        account = self._by_token(d.get("token"))
        if account is None:
            return self._refusal(TOKEN_NOT_FOUND)
        if d.get("pwd") != account["password"]:
            return self._refusal(OLD_PASSWORD_VERIFY)
        problem = self._password_problem(d.get("newPwd", ""))
        if problem:
            return self._refusal(problem)
        account["password"], account["temp_password"] = d["newPwd"], False
        return 200, self.account_reply(account)

    def _auth_activatePromoCode(self, d, params):
        account = self._by_token(d.get("token"))
        if account is None:
            return self._refusal(TOKEN_NOT_FOUND)
        if d.get("promoCode", "").strip().upper() not in self.promo_codes:
            return self._refusal(UNKNOWN_PROMO_CODE)
        account["subscription_end"] += 30 * 86400 * 1000
        return 200, self.account_reply(account)

    def _auth_generateInviteCode(self, d, params):
        account = self._by_token(d.get("token"))
        if account is None:
            return self._refusal(TOKEN_NOT_FOUND)
        account["invite_code"] = self._unique(lambda: self._random(string.ascii_uppercase + string.digits, 8),
                                              "invite_code")
        return 200, self.account_reply(account)

    def _auth_logout(self, d, params):
        account = self._by_token(d.get("token"))
        if account is None:
            return self._refusal(TOKEN_NOT_FOUND)
        device = self._device(account, d.get("aToken", ""))
        if device is None:
            return self._refusal(DEVICE_NOT_FOUND)
        device["logout_status"] = True
        return 200, self.account_reply(account)

    # ----- password restore ----------------------------------------------------------------------

    def _auth_recoveryPwdCode(self, d, params):
        email = d.get("email", "").strip().lower()
        if not email:
            return self._refusal(EMPTY_PHONE_OR_EMAIL)
        if self._by_login(email=email) is None:
            return self._refusal(USER_NOT_FOUND)
        self.email_codes[email] = {"code": self._code(), "attempts_left": CODE_ATTEMPTS}
        return 200, {"error_code": 0}

    def _auth_verifyResetCode(self, d, params):
        email = d.get("email", "").strip().lower()
        account = self._by_login(email=email)
        if account is None:
            return 200, {"ok": False, "error_message": "User not found"}
        pending = self.email_codes.get(email)
        if pending is None:
            return 200, {"ok": False, "error_message": "Invalid code", "attempts_left": 0}
        if d.get("code") != pending["code"]:
            pending["attempts_left"] -= 1
            if pending["attempts_left"] <= 0:
                del self.email_codes[email]
                return 200, {"ok": False, "error_message": "Too many attempts, request a new code",
                             "attempts_left": 0}
            return 200, {"ok": False, "error_message": "Invalid code", "attempts_left": pending["attempts_left"]}
        del self.email_codes[email]
        reset_token = self._random("0123456789abcdef", 40)
        self.reset_tokens[reset_token] = account["token"]
        return 200, {"ok": True, "reset_token": reset_token}

    def _auth_resetPwdByCode(self, d, params):
        account = self._by_token(self.reset_tokens.get(d.get("reset_token", "")))
        if account is None:
            return 200, {"ok": False, "error_message": "Invalid or expired reset token"}
        if self._password_problem(d.get("newPwd", "")):
            return 200, {"ok": False, "error_message": "Password is too weak"}
        del self.reset_tokens[d["reset_token"]]
        account["password"], account["temp_password"] = d["newPwd"], False
        self._sign_in_device(account, d.get("aToken", ""), enforce_limit=False)
        reply = self.account_reply(account)
        reply["ok"] = True
        return 200, reply

    def _auth_changePwdWithoutToken(self, d, params):
        phone = d.get("phone", "").strip()
        account = self._by_login(phone=phone)
        if account is None:
            return self._refusal(USER_NOT_FOUND)
        if phone not in self.sms_codes:
            # only after a code was sent to this phone
            return self._refusal(NO_VERIFIED_CODE)
        problem = self._password_problem(d.get("newPwd", ""))
        if problem:
            return self._refusal(problem)
        del self.sms_codes[phone]
        account["password"], account["temp_password"] = d["newPwd"], False
        return 200, {"error_code": 0}
